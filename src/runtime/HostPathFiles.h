#pragma once
// Files named by host paths as they stand, for callers that are handed such
// paths (a command line, a file chosen in the open or save dialog, dropped or
// pasted): no drive map, the name used byte for byte, but the same reading
// and the same replacing writer as the program's own files.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/ByteBuffer.h"
#include "runtime/RuntimeResult.h"
#include "runtime/Paths.h"
#include "runtime/platform/Platform.h"

namespace qv {

// Every caller reads a picture file, so a file larger than any picture the
// program shows is refused unread. The error is a ReadError.
RuntimeResult<ByteBuffer> ReadFileAtHostPath(const HostPath& hostPath);
// The whole file, or an empty buffer when it cannot be read: the form the
// open dialog's handler takes, for which an unreadable file clears the picture.
ByteBuffer ReadWholeFile(const HostPath& hostPath);
// Replaces the file with the buffers through the runtime's one replacing
// writer (platform ReplacingFile), as ReplaceWholeFile does once it has
// resolved its path. The error is a OsError.
// With LinkHandling::ReplaceEntry whatever stands at the name (a link, a
// pipe) is replaced instead of written through.
RuntimeResult<> WriteFileAtHostPath(const HostPath& hostPath,
                                    std::initializer_list<ByteView> buffers,
                                    platform::LinkHandling links = platform::LinkHandling::Follow);
// Many files at host paths written through the same replacing writer and
// made durable together (see platform ReplacingFileGroup): one flush and one
// folder sync for all of them instead of two for each. Errors are OsErrors.
// Temporaries a stopped writer left are not looked for file by file: the
// caller removes those of all its targets at once, before it starts.
class HostPathFileGroup {
 public:
  RuntimeResult<> Add(const HostPath& hostPath, std::initializer_list<ByteView> buffers,
                      platform::LinkHandling links = platform::LinkHandling::Follow);
  std::size_t Size() const { return files_.Size(); }
  // One result for each file added, in order.
  std::vector<RuntimeResult<>> Commit();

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
// Writes the bytes to standard output. The error is a OsError.
RuntimeResult<> WriteToStandardOutput(ByteView bytes);

}  // namespace qv
