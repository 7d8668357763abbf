// Host-path files over the OS layer.
#include "runtime/HostPathFiles.h"

#include <string>

#include "runtime/Platform.h"

namespace qv {

HostFileRead ReadFileAtHostPath(const HostPath& hostPath) {
  const std::string& path = hostPath.Bytes();
  if (path.empty()) return {{}, ReadError::Missing};
  switch (platform::TypeOf(path)) {
    case platform::EntryType::Missing: return {{}, ReadError::Missing};
    case platform::EntryType::Directory:
    case platform::EntryType::Other: return {{}, ReadError::NotAFile};
    case platform::EntryType::File: break;
  }
  HostFileRead read{platform::ReadFile(path), ReadError::None};
  if (read.bytes.empty()) read.error = ReadError::Unreadable;
  return read;
}

WriteError WriteFileAtHostPath(const HostPath& hostPath, std::initializer_list<ByteView> buffers) {
  if (hostPath.empty()) return WriteError::EmptyPath;
  platform::ReplacingFile file;
  WriteError error = file.Open(hostPath.Bytes());
  for (const ByteView buffer : buffers) {
    if (error == WriteError::None) error = file.Write(buffer);
  }
  if (error == WriteError::None) error = file.Commit();
  return error;
}

WriteError WriteToStandardOutput(ByteView bytes) { return platform::WriteStandardOutput(bytes); }

}  // namespace qv
