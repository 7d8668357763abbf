// Host-path files over the OS layer.
#include "runtime/HostPathFiles.h"

#include <string>

#include "runtime/Platform.h"

namespace qv {

HostFileRead ReadFileAtHostPath(std::string_view hostPath) {
  const std::string path(hostPath);
  if (path.empty()) return {{}, ReadError::Missing};
  switch (platform::TypeOf(path)) {
    case platform::EntryType::Missing: return {{}, ReadError::Missing};
    case platform::EntryType::Directory: return {{}, ReadError::Folder};
    case platform::EntryType::Other:
      return {{}, platform::IsDanglingLink(path) ? ReadError::DanglingLink : ReadError::NotAFile};
    case platform::EntryType::File: break;
  }
  platform::ReadOnlyFile file;
  if (!file.Open(path)) return {{}, ReadError::Unreadable};
  if (file.Size() == 0) return {{}, ReadError::Empty};
  HostFileRead read{platform::ReadFile(path), ReadError::None};
  if (read.bytes.empty()) read.error = ReadError::Unreadable;
  return read;
}

bool NameSameFile(std::string_view a, std::string_view b) {
  const std::string first(a), second(b);
  const auto firstId = platform::IdentityOf(first), secondId = platform::IdentityOf(second);
  if (firstId && secondId) return *firstId == *secondId;
  return platform::CanonicalEntryPath(first) == platform::CanonicalEntryPath(second);
}

WriteError WriteFileAtHostPath(std::string_view hostPath, std::initializer_list<ByteView> buffers,
                               platform::LinkHandling links) {
  if (hostPath.empty()) return WriteError::EmptyPath;
  platform::ReplacingFile file;
  WriteError error = file.Open(std::string(hostPath), links);
  for (const ByteView buffer : buffers) {
    if (error == WriteError::None) error = file.Write(buffer);
  }
  if (error == WriteError::None) error = file.Commit();
  return error;
}

WriteError WriteToStandardOutput(ByteView bytes) { return platform::WriteStandardOutput(bytes); }

}  // namespace qv
