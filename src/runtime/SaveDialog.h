#pragma once
// The save dialog a handler runs without a common dialog component: the same
// dialog and modality as RunFileDialog, in save mode.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Paths.h"
#include "runtime/WindowLayout.h"

namespace qv {

struct SaveChoice {
  HostPath path;     // as the system names it
  int type = 0;      // the filter entry selected when confirmed, from 0
};

// Runs the system's save dialog over the window, starting in the user's
// pictures folder, offering the entries of `nameFilter` in the toolkit's
// syntax ("PNG 图片 (*.png);;JPEG 图片 (*.jpg *.jpeg)"), the first one
// selected. A name typed without an extension gets the selected entry's
// first one; the dialog itself asks before an existing file is chosen. Empty
// on cancel, and when the window was closed while the dialog was up.
std::optional<SaveChoice> RunSaveDialog(const WindowLayout& window, std::string_view nameFilter);

}  // namespace qv
