// Host-path files over the OS layer.
#include "runtime/HostPathFiles.h"

#include <new>
#include <string>

#include "imaging/PictureLimits.h"
#include "runtime/platform/Platform.h"

namespace qv {

HostFileRead ReadFileAtHostPath(const HostPath& hostPath) {
  const std::string& path = hostPath.Bytes();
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
  if (file.Size() > imaging::kMaxPictureFileBytes) return {{}, ReadError::TooLarge};
  // Read from the file whose size was checked, not from whatever stands at
  // the name by now.
  HostFileRead read;
  try {
    read.bytes.resize(std::size_t(file.Size()));
  } catch (const std::bad_alloc&) {
    return {{}, ReadError::Unreadable};
  }
  read.bytes.resize(file.ReadAt(0, read.bytes.data(), read.bytes.size()));
  if (read.bytes.empty()) read.error = ReadError::Unreadable;
  return read;
}

bool NameSameFile(const HostPath& a, const HostPath& b) {
  const std::string& first = a.Bytes();
  const std::string& second = b.Bytes();
  const auto firstId = platform::IdentityOf(first), secondId = platform::IdentityOf(second);
  if (firstId && secondId) return *firstId == *secondId;
  return platform::CanonicalEntryPath(first) == platform::CanonicalEntryPath(second);
}

WriteError WriteFileAtHostPath(const HostPath& hostPath, std::initializer_list<ByteView> buffers,
                               platform::LinkHandling links) {
  if (hostPath.empty()) return WriteError::EmptyPath;
  platform::ReplacingFile file;
  WriteError error = file.Open(hostPath.Bytes(), links);
  for (const ByteView buffer : buffers) {
    if (error == WriteError::None) error = file.Write(buffer);
  }
  if (error == WriteError::None) error = file.Commit();
  return error;
}

WriteError WriteToStandardOutput(ByteView bytes) { return platform::WriteStandardOutput(bytes); }

}  // namespace qv
