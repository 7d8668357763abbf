// The save dialog over a program window.
#include "runtime/SaveDialog.h"

#include <QFileDialog>

#include "runtime/detail/FilterText.h"
#include "runtime/detail/ModalFileDialog.h"

namespace qv {
namespace {

// The extension a pattern such as "*.png" adds to a bare name; empty for
// patterns that name no single extension ("*.*", "*").
QString ExtensionOf(const std::string& pattern) {
  if (pattern.size() < 3 || !pattern.starts_with("*.")) return {};
  const std::string extension = pattern.substr(2);
  if (extension.find_first_of("*?[") != std::string::npos) return {};
  return QString::fromUtf8(extension.data(), qsizetype(extension.size()));
}

QString DefaultExtension(const std::vector<detail::FilterEntry>& entries, qsizetype index) {
  if (index < 0 || std::size_t(index) >= entries.size()) return {};
  return ExtensionOf(entries[std::size_t(index)].patterns.front());
}

void Configure(QFileDialog& dialog, const std::vector<detail::FilterEntry>& entries) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setDirectory(detail::StartingFolder());
  detail::ApplyNameFilters(dialog, entries, 1);
  dialog.setDefaultSuffix(DefaultExtension(entries, 0));
  // The type chosen decides the extension a bare name gets.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, entries](const QString& selected) {
                     dialog.setDefaultSuffix(
                         DefaultExtension(entries, dialog.nameFilters().indexOf(selected)));
                   });
}

}  // namespace

std::optional<SaveChoice> RunSaveDialog(const WindowLayout& window, std::string_view filter) {
  const std::vector<detail::FilterEntry> entries = detail::ParseDialogFilter(filter);
  const std::optional<detail::ChosenFile> chosen = detail::RunModalFileDialog(
      window, [&entries](QFileDialog& dialog) { Configure(dialog, entries); });
  if (!chosen || chosen->path.empty()) return std::nullopt;
  return SaveChoice{chosen->path, chosen->filterIndex};
}

}  // namespace qv
