// The common dialog component's file dialog: the toolkit's own widget-based
// dialog, modal to the component's window only.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "runtime/FileDialog.h"
#include "runtime/Files.h"
#include "runtime/Windows.h"
#include "runtime/detail/CommonDialogState.h"
#include "runtime/detail/FilterText.h"
#include "runtime/detail/ModalFileDialog.h"
#include "runtime/detail/WidgetLookup.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

// A confirmed path must fit 260 characters, terminator included; a longer
// one counts as a failed dialog.
constexpr std::size_t kMaxPathBytes = 259;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString FromHost(const HostPath& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.Bytes()));
}

void ApplySettings(QFileDialog& dialog, const detail::CommonDialogState& state) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!state.title.empty()) dialog.setWindowTitle(FromUtf8(state.title));
  if (state.fileName.empty()) dialog.setDirectory(detail::StartingFolder());
  detail::ApplyNameFilter(dialog, detail::QtNameFilter(state.filter));
  if (!state.fileName.empty()) dialog.selectFile(FromHost(state.fileName));
}

}  // namespace

namespace detail {

QString StartingFolder() {
  const std::optional<HostPath> pictures = PicturesFolder();
  if (pictures && platform::TypeOf(pictures->Bytes()) == platform::EntryType::Directory) {
    return FromHost(*pictures);
  }
  return QDir::homePath();
}

void ApplyNameFilter(QFileDialog& dialog, std::string_view nameFilter) {
  if (nameFilter.empty()) return;
  dialog.setNameFilter(QString::fromUtf8(nameFilter.data(), qsizetype(nameFilter.size())));
  dialog.selectNameFilter(dialog.nameFilters().front());
}

std::optional<ChosenFile> RunModalFileDialog(const WindowLayout& window,
                                             const std::function<void(QFileDialog&)>& configure) {
  const QPointer<QWidget> owner = TopLevelWidget(window);
  const QPointer<QWidget> focused = QApplication::focusWidget();

  // Owned by the window, so it goes with it when the window is destroyed
  // while the dialog runs.
  const QPointer<QFileDialog> dialog = new QFileDialog(owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setObjectName(QStringLiteral("qv_file_dialog"));
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  configure(*dialog);

  const int result = dialog->exec();
  if (dialog.isNull() || owner.isNull() || !IsWindowLoaded(window)) {
    delete dialog.data();
    return std::nullopt;
  }
  const QStringList chosen = dialog->selectedFiles();
  const int filterIndex = int(dialog->nameFilters().indexOf(dialog->selectedNameFilter()));
  delete dialog.data();

  if (focused) focused->setFocus(Qt::OtherFocusReason);
  if (result != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
  // The name as the file system spells it, in its own bytes.
  return ChosenFile{HostPath(QFile::encodeName(chosen.front()).toStdString()),
                    filterIndex < 0 ? 0 : filterIndex};
}

}  // namespace detail

bool RunFileDialog(CommonDialogRef component) {
  const WindowLayout& window = *component.window;
  const std::string_view control = component.name;
  const detail::CommonDialogState& state = detail::FindCommonDialog(window, control);
  const std::optional<detail::ChosenFile> chosen = detail::RunModalFileDialog(
      window, [&state](QFileDialog& dialog) { ApplySettings(dialog, state); });
  if (!chosen || chosen->path.empty() || chosen->path.Bytes().size() > kMaxPathBytes) return false;
  // The window may have been rebuilt meanwhile: look its component up again.
  detail::FindCommonDialog(window, control).fileName = chosen->path;
  return true;
}

}  // namespace qv
