#pragma once
// The command's exit statuses, for a single composition and a batch alike.

namespace qv::command {

inline constexpr int kExitSuccess = 0;  // everything asked for was made
inline constexpr int kExitFailure = 1;  // a composition, an output or a batch row failed
inline constexpr int kExitUsage = 2;    // the arguments, or the batch's list, were refused
// A stop signal ended the command: 128 + the signal's number.

}  // namespace qv::command
