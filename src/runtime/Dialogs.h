#pragma once
// Modal interaction: the file dialog, message boxes and the pause that keeps
// dispatching.
#include <string_view>

#include "runtime/ControlRef.h"

namespace qv {

// Runs the common dialog component's dialog, modal to its window only.
// True when the user confirmed a file (the component's file name is then the
// full path); false on cancel or failure (file name unchanged).
bool RunFileDialog(CommonDialogRef component);

// Dispatches every pending message (nested handlers and queued destructions
// included, a quit request left for the main loop) for the given time.
void PauseWithEvents(int milliseconds);
// Dispatches whatever is queued (restyling, repaints, deferred work) and
// returns without waiting for more.
void DispatchPendingEvents();

// Message box styles: an OK button, with or without the error icon.
inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxIconError = 0x10;
// What a box returns once closed, by its OK button or by Esc.
inline constexpr int kMessageBoxOkPressed = 1;
// Shows a task-modal box captioned "信息：" with no owner. Returns
// kMessageBoxOkPressed.
int ShowMessageBox(std::string_view text, int style);

}  // namespace qv
