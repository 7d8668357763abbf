/*
 * Sets and reads a picture box's accessible name, and gathers the plain text of labels into one
 * announcement made through their window.
 */
#include "runtime/Accessibility.h"

#include <QStringList>

#include "runtime/detail/Announcement.h"
#include "runtime/detail/TransparentLabel.h"
#include "runtime/detail/WindowRecord.h"

namespace qv {

namespace {

QWidget& PictureBoxWidget(PictureBoxRef control) {
  return *detail::RequireControl(*control.window, control.name, ControlKind::PictureBox).widget;
}

}  // namespace

void SetPictureName(PictureBoxRef control, std::string_view name) {
  PictureBoxWidget(control).setAccessibleName(
      QString::fromUtf8(name.data(), qsizetype(name.size())));
}

std::string GetPictureName(PictureBoxRef control) {
  return PictureBoxWidget(control).accessibleName().toUtf8().toStdString();
}

void AnnounceLabels(std::span<const LabelRef> labels) {
  QStringList texts;
  QWidget* window = nullptr;
  for (const LabelRef& label : labels) {
    // The control is required to be a TransparentLabel, which the static_cast relies on.
    const auto& widget = static_cast<const detail::TransparentLabel&>(
        *detail::RequireControl(*label.window, label.name, ControlKind::TransparentLabel).widget);
    if (QString text = widget.PlainText(); !text.isEmpty()) texts << text;
    // The window is taken from every label, so with labels from different windows the last one's
    // window announces them all.
    window = widget.window();
  }
  if (window && !texts.isEmpty()) detail::Announce(*window, texts.join(u'\n'));
}

}  // namespace qv
