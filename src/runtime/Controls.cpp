// Reading and writing control settings of loaded windows.
#include "runtime/Controls.h"

#include <utility>

#include "runtime/Testing.h"
#include "runtime/detail/CommonDialogState.h"
#include "runtime/detail/EditBox.h"
#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/PictureBox.h"
#include "runtime/detail/TransparentLabel.h"
#include "runtime/detail/WidgetLookup.h"
#include "runtime/detail/WindowRecord.h"

namespace qv {

namespace {

// fromUtf8 is given the explicit size, so a string_view that is not null-terminated is read only
// within its length.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// Finds the control by name, checked to be of Kind, and casts its widget to Widget; the caller
// must pick the class that Kind is built as.
template <typename Widget, ControlKind Kind>
Widget& Require(ControlRef<Kind> control) {
  return *static_cast<Widget*>(
      detail::RequireControl(*control.window, control.name, Kind).widget.data());
}

}  // namespace

std::string GetEditText(EditBoxRef control) {
  return ToUtf8(Require<detail::EditBox>(control).text());
}

void SetEditText(EditBoxRef control, std::string_view text) {
  auto& edit = Require<detail::EditBox>(control);
  edit.setText(FromUtf8(text));
  // Done after setText, so the cursor ends at the first character whatever setText left.
  edit.setCursorPosition(0);
}

void SetLabelCaption(LabelRef control, std::string_view text) {
  auto& label = Require<detail::TransparentLabel>(control);
  label.StoreText(FromUtf8(text));
  // Otherwise the text is only stored, and no repaint is forced here.
  if (!detail::CaptionsRedrawnAtOnce()) return;
  // Repaint now. The label is not opaque, so the backing store first paints
  // what lies beneath it (the picture) and then every label there on top:
  // the old text vanishes without a trace before the new one is drawn.
  label.repaint();
  // Also queues a normal paint after the immediate repaint.
  label.update();
}

std::string GetLabelCaption(LabelRef control) {
  return ToUtf8(Require<detail::TransparentLabel>(control).Text());
}

RuntimeResult<> SetPicture(PictureBoxRef control, ByteView bytes) {
  // Copies the view into an owned buffer and hands it to the moving overload.
  return SetPicture(control, ByteBuffer(bytes.begin(), bytes.end()));
}

RuntimeResult<> SetPicture(PictureBoxRef control, ByteBuffer&& bytes) {
  auto& box = Require<detail::PictureBox>(control);
  // The bytes are moved into the box; the result is whether it could show them, read back from
  // Shown.
  box.SetPicture(std::move(bytes));
  return box.Shown();
}

ByteBuffer GetPicture(PictureBoxRef control) {
  return Require<detail::PictureBox>(control).Picture();
}

RuntimeResult<> SetPictureIfShown(PictureBoxRef control, ByteView bytes) {
  return Require<detail::PictureBox>(control).SetPictureIfShown(bytes);
}

namespace detail {

// Takes a window and a name instead of a typed ref, yet still checks that the control is a
// CommonDialog.
CommonDialogState& FindCommonDialog(const WindowLayout& window, std::string_view control) {
  return RequireControl(window, control, ControlKind::CommonDialog).dialog;
}

}  // namespace detail

void SetDialogFilter(CommonDialogRef control, std::string_view filter) {
  detail::FindCommonDialog(*control.window, control.name).filter = std::string(filter);
}

HostPath GetDialogFileName(CommonDialogRef control) {
  return detail::FindCommonDialog(*control.window, control.name).fileName;
}

void SetDialogFileName(CommonDialogRef control, const HostPath& path) {
  detail::FindCommonDialog(*control.window, control.name).fileName = path;
}

WindowHandle GetWindowHandle(ControlAddress control) {
  // A missing control is no error here: Find gives null and the handle is 0, though the window
  // itself must exist.
  detail::ControlRecord* c = detail::RequireWindow(*control.window).Find(control.name);
  return c ? detail::HandleOf(c->widget) : 0;
}

namespace testing {

int PictureStretches(PictureBoxRef control) {
  return Require<detail::PictureBox>(control).Stretches();
}

}  // namespace testing

}  // namespace qv
