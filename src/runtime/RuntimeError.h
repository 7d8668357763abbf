#pragma once
// The fatal runtime error: a box owned by no window, then the process ends.
#include <string>
#include <string_view>

namespace qv {

// Shows the fatal runtime error box and ends the process with status -1.
[[noreturn]] void RaiseRuntimeError(std::string_view message, int code = 0);
// The box's text as composed for a message and code (exposed for tests).
std::string ComposeRuntimeErrorText(std::string_view message, int code);

}  // namespace qv
