#pragma once
// The program's message box.
#include <string_view>

namespace qv {

// Message box styles: an OK button, with or without the error icon.
inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxIconError = 0x10;
// What a box returns once closed, by its OK button or by Esc.
inline constexpr int kMessageBoxOkPressed = 1;
// Shows a task-modal box captioned "信息：" with no owner. Returns
// kMessageBoxOkPressed.
int ShowMessageBox(std::string_view text, int style);

}  // namespace qv
