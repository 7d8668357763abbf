#pragma once
// Why a runtime operation failed. Every fallible operation of the runtime
// returns RuntimeResult<T>: the value, or the one reason it has none, which
// is the OS layer's reason for a read or a write, the converter's own, or
// the picture box's. Callers word it for their audience.
#include <variant>

#include "base/Expected.h"
#include "runtime/platform/OsError.h"

namespace qv {

// Why a file named by the system could not be read.
enum class ReadError {
  Missing,       // nothing of that name exists
  DanglingLink,  // a symbolic link to nothing
  Folder,        // a folder of that name
  NotAFile,      // a device or pipe of that name
  Empty,         // the file holds no bytes
  TooLarge,      // larger than any picture file (imaging::kMaxPictureFileBytes)
  Unreadable,    // it could not be opened or read
};

// The converter's refusals before it writes; each value is the converter's
// result code. A target it could not write is the write's OsError (the
// converter's code -4, as for an encoder that stopped).
enum class ConvertError : int {
  NoSource = -1,      // no file exists under the source path
  Unreadable = -3,    // no reader accepted the source, or it failed part-way
  NotEncoded = -4,    // the encoder stopped
  BadArguments = -7,  // a path not given, quality or smoothing out of range
};

// Why a picture box shows no picture.
enum class PictureError {
  NoBytes,        // it was given none: it shows its background
  NotRecognised,  // no picture format the box shows
  Damaged,        // a known format, but cut short, hostile or of an unsupported kind
  OverBudget,     // too many pixels to decode
};

using RuntimeError = std::variant<ReadError, OsError, ConvertError, PictureError>;

template <typename T = void>
using RuntimeResult = Expected<T, RuntimeError>;

// The OS layer's result as the runtime's.
inline RuntimeResult<> FromOs(const OsResult<>& result) {
  return result.map_error([](OsError error) { return RuntimeError(error); });
}

}  // namespace qv
