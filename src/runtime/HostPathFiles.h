#pragma once
// Files named by host paths as they stand, for callers that are handed such
// paths (a command line, a file chosen in the open or save dialog, dropped or
// pasted): no drive map, the name used byte for byte, but the same reading
// and the same replacing writer as the program's own files.
#include <initializer_list>

#include "base/ByteBuffer.h"
#include "runtime/Paths.h"
#include "runtime/WriteError.h"

namespace qv {

enum class ReadError {
  None,        // `bytes` holds the whole file
  Missing,     // nothing of that name exists
  NotAFile,    // a folder, device or pipe of that name
  Unreadable,  // it could not be opened or read, or it is empty
};

struct HostFileRead {
  ByteBuffer bytes;
  ReadError error = ReadError::None;
};

HostFileRead ReadFileAtHostPath(const HostPath& hostPath);
// Replaces the file with the buffers through the runtime's one replacing
// writer (platform ReplacingFile), as ReplaceWholeFile does once it has
// resolved its path.
WriteError WriteFileAtHostPath(const HostPath& hostPath, std::initializer_list<ByteView> buffers);
// Writes the bytes to standard output.
WriteError WriteToStandardOutput(ByteView bytes);

}  // namespace qv
