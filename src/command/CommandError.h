#pragma once
// Why a composition or its outputs failed, and the one table that words it
// for standard error. Every fallible step of a composition returns
// CommandResult<T>.
#include <optional>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "runtime/RuntimeResult.h"

namespace qv::command {

enum class FailureKind {
  SkinNotLoaded,     // the skin engine could not be loaded: no composition can be made
  PictureNotRead,    // the picture file (subject) could not be read: a ReadError
  PictureNotShown,   // the picture file (subject) shows no picture: a PictureError
  NotCaptured,       // the picture area could not be captured
  JpegNotMade,       // the JPEG for the output (subject) could not be encoded
  PngNotMade,        // the PNG for the output (subject) could not be encoded
  OutputNotWritten,  // the output (subject) was not written: a OsError
};

struct Failure {
  FailureKind what;
  std::string subject;  // the file concerned, as the user named it; "-": standard output
  std::optional<RuntimeError> why;  // the runtime's reason, where it gave one
};

// Every failure of one composition, in the order they happened: its outputs
// fail one by one, and each is named.
struct CommandError {
  std::vector<Failure> failures;
};

template <typename T = void>
using CommandResult = Expected<T, CommandError>;

// One failure as the whole error.
inline auto Fail(FailureKind what, std::string subject = {},
                 std::optional<RuntimeError> why = std::nullopt) {
  return Unexpected(CommandError{{{what, std::move(subject), std::move(why)}}});
}

// The error in words for standard error, its failures joined by "; ". Names
// are not escaped: the caller escapes what it prints.
std::string DescribeCommandError(const CommandError& error);

}  // namespace qv::command
