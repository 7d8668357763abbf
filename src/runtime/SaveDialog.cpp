// The save dialog over a program window.
#include "runtime/SaveDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "runtime/detail/ModalFileDialog.h"

namespace qv {
namespace {

// The extension a bare name gets under a name filter: the one its first
// pattern names ("PNG 图片 (*.png)" gives "png"); none for "*.*" or "*".
QString DefaultExtension(const QString& nameFilter) {
  static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.([^ *?\\[\\]()]+)[^()]*\\)$"));
  return firstPattern.match(nameFilter).captured(1);
}

void Configure(QFileDialog& dialog, std::string_view nameFilter) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDirectory(detail::StartingFolder());
  detail::ApplyNameFilter(dialog, nameFilter);
  dialog.setDefaultSuffix(DefaultExtension(dialog.selectedNameFilter()));
  // The type chosen decides the extension a bare name gets.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& selected) {
                     dialog.setDefaultSuffix(DefaultExtension(selected));
                   });
}

}  // namespace

std::optional<SaveChoice> RunSaveDialog(const WindowLayout& window, std::string_view nameFilter) {
  const std::optional<detail::ChosenFile> chosen = detail::RunModalFileDialog(
      window, [nameFilter](QFileDialog& dialog) { Configure(dialog, nameFilter); });
  if (!chosen || chosen->path.empty()) return std::nullopt;
  return SaveChoice{chosen->path, chosen->filterIndex};
}

}  // namespace qv
