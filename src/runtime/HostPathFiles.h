#pragma once
// Files named by host paths as they stand, for callers that are handed such
// paths (a command line, a file chosen in the open or save dialog, dropped or
// pasted): no drive map, the name used byte for byte, but the same reading
// and the same replacing writer as the program's own files.
#include <initializer_list>

#include "base/ByteBuffer.h"
#include "runtime/Paths.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/WriteError.h"

namespace qv {

enum class ReadError {
  None,          // `bytes` holds the whole file
  Missing,       // nothing of that name exists
  DanglingLink,  // a symbolic link to nothing
  Folder,        // a folder of that name
  NotAFile,      // a device or pipe of that name
  Empty,         // the file holds no bytes
  Unreadable,    // it could not be opened or read
};

struct HostFileRead {
  ByteBuffer bytes;
  ReadError error = ReadError::None;
};

HostFileRead ReadFileAtHostPath(const HostPath& hostPath);
// Replaces the file with the buffers through the runtime's one replacing
// writer (platform ReplacingFile), as ReplaceWholeFile does once it has
// resolved its path.
// With LinkHandling::ReplaceEntry whatever stands at the name (a link, a
// pipe) is replaced instead of written through.
WriteError WriteFileAtHostPath(const HostPath& hostPath, std::initializer_list<ByteView> buffers,
                               platform::LinkHandling links = platform::LinkHandling::Follow);
// True when the two paths name one file, whatever their spelling: the same
// file when both exist, else the same folder and name.
bool NameSameFile(const HostPath& a, const HostPath& b);
// Writes the bytes to standard output.
WriteError WriteToStandardOutput(ByteView bytes);

}  // namespace qv
