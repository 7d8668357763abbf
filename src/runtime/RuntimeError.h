#pragma once
// The fatal runtime error: a box owned by no window, then the process ends.
#include <string>
#include <string_view>

namespace qv {

// Shows the fatal runtime error box and ends the process with status -1.
[[noreturn]] void RaiseRuntimeError(std::string_view message, int code = 0);
// For a process no one sits in front of (a command): from now on the fatal
// error writes the box's text to standard error instead of waiting for a box
// nobody can answer, and the process ends with status 1.
void ReportFatalErrorsOnStandardError();
// The box's text as composed for a message and code (exposed for tests).
std::string ComposeRuntimeErrorText(std::string_view message, int code);

}  // namespace qv
