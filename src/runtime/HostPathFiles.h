#pragma once
// Files named by host paths as they stand, for callers that are handed such
// paths (a command line, a file chosen in the open or save dialog, dropped or
// pasted): no drive map, the name used byte for byte, but the same reading
// and the same replacing writer as the program's own files.
#include <cstddef>
#include <initializer_list>
#include <vector>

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
  TooLarge,      // larger than any picture file (imaging::kMaxPictureFileBytes)
  Unreadable,    // it could not be opened or read
};

struct HostFileRead {
  ByteBuffer bytes;
  ReadError error = ReadError::None;
};

// Every caller reads a picture file, so a file larger than any picture the
// program shows is refused unread.
HostFileRead ReadFileAtHostPath(const HostPath& hostPath);
// Replaces the file with the buffers through the runtime's one replacing
// writer (platform ReplacingFile), as ReplaceWholeFile does once it has
// resolved its path.
// With LinkHandling::ReplaceEntry whatever stands at the name (a link, a
// pipe) is replaced instead of written through.
WriteError WriteFileAtHostPath(const HostPath& hostPath, std::initializer_list<ByteView> buffers,
                               platform::LinkHandling links = platform::LinkHandling::Follow);
// Many files at host paths written through the same replacing writer and
// made durable together (see platform ReplacingFileGroup): one flush and one
// folder sync for all of them instead of two for each.
class HostPathFileGroup {
 public:
  WriteError Add(const HostPath& hostPath, std::initializer_list<ByteView> buffers,
                 platform::LinkHandling links = platform::LinkHandling::Follow) {
    return files_.Add(hostPath.Bytes(), buffers, links);
  }
  std::size_t Size() const { return files_.Size(); }
  std::vector<WriteError> Commit() { return files_.Commit(); }

 private:
  platform::ReplacingFileGroup files_;
};
// A process that writes files at host paths and is ended by SIGINT, SIGTERM
// or SIGHUP removes the temporaries of its writes in progress and exits with
// 128 + the signal.
inline void RemoveTemporariesWhenStopped() { platform::RemoveTemporariesWhenStopped(); }
// True when the two paths name one file, whatever their spelling: the same
// file when both exist, else the same folder and name.
bool NameSameFile(const HostPath& a, const HostPath& b);
// Writes the bytes to standard output.
WriteError WriteToStandardOutput(ByteView bytes);

}  // namespace qv
