#pragma once
// The one way the runtime runs a file dialog, open or save: the toolkit's own
// widget-based dialog, owned by a program window and modal to it alone, so the
// other windows stay usable and closing the owner ends the dialog as a cancel.
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/Paths.h"

class QFileDialog;

namespace qv {
struct WindowLayout;
}

namespace qv::detail {

struct ChosenFile {
  HostPath path;        // the full path, as the file system names it
  int filterIndex = 0;  // the name filter selected when confirmed, from 0
};

// Runs a dialog set up by `configure` over the window's frame. Empty when the
// user cancelled, or when the dialog or the window went while it was up. The
// keyboard focus returns to the control that had it.
std::optional<ChosenFile> RunModalFileDialog(const WindowLayout& window,
                                             const std::function<void(QFileDialog&)>& configure);

// Where a dialog starts that is given neither a folder nor a file name: the
// user's pictures folder as the desktop names it (XDG user directories), or
// the home folder when that folder does not exist.
QString StartingFolder();

// Gives the dialog a name filter in the toolkit's syntax ("PNG (*.png);;BMP
// (*.bmp)") with its first entry selected; an empty one leaves all files shown.
void ApplyNameFilter(QFileDialog& dialog, std::string_view nameFilter);

}  // namespace qv::detail
