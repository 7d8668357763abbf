#pragma once
// Text taken from the user's input (picture paths, names, list lines) made
// safe to echo on a terminal.
#include <string>
#include <string_view>

namespace qv::command::batch {

// The text with every byte a terminal would act on instead of showing
// escaped: control characters (C0, DEL, and C1 as UTF-8) as \xNN, a byte
// that is not part of valid UTF-8 as \xNN, and the backslash itself as \\,
// so that an escaped text cannot pass for an escape. Everything else, other
// scripts included, stands as it is.
std::string EscapeForTerminal(std::string_view text);

}  // namespace qv::command::batch
