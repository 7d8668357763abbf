// Host-path files over the OS layer.
#include "runtime/HostPathFiles.h"

#include <new>
#include <string>

#include "imaging/PictureLimits.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

RuntimeResult<ByteBuffer> NotRead(ReadError error) { return Unexpected(RuntimeError(error)); }

}  // namespace

// An empty path is reported as Missing without touching the file system. An Other entry is split
// into a dangling link or a non-file, so callers can tell them apart.
RuntimeResult<ByteBuffer> ReadFileAtHostPath(const HostPath& hostPath) {
  const std::string& path = hostPath.Bytes();
  if (path.empty()) return NotRead(ReadError::Missing);
  switch (platform::TypeOf(path)) {
    case platform::EntryType::Missing: return NotRead(ReadError::Missing);
    case platform::EntryType::Directory: return NotRead(ReadError::Folder);
    case platform::EntryType::Other:
      return NotRead(platform::IsDanglingLink(path) ? ReadError::DanglingLink
                                                    : ReadError::NotAFile);
    case platform::EntryType::File: break;
  }
  platform::ReadOnlyFile file;
  if (!file.Open(path)) return NotRead(ReadError::Unreadable);
  // Both size checks use the opened handle. An empty file is an error of its own, distinct from an
  // unreadable one.
  if (file.Size() == 0) return NotRead(ReadError::Empty);
  if (file.Size() > imaging::kMaxPictureFileBytes) return NotRead(ReadError::TooLarge);
  // Read from the file whose size was checked, not from whatever stands at
  // the name by now.
  ByteBuffer bytes;
  // A failed allocation for a large but allowed size is reported as Unreadable rather than thrown.
  try {
    bytes.resize(std::size_t(file.Size()));
  } catch (const std::bad_alloc&) {
    return NotRead(ReadError::Unreadable);
  }
  // The buffer shrinks to the bytes actually read, so a short read returns fewer bytes; reading
  // none is Unreadable.
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  if (bytes.empty()) return NotRead(ReadError::Unreadable);
  return bytes;
}

// File identities are compared when both paths exist; otherwise the canonical spellings are
// compared.
bool NameSameFile(const HostPath& a, const HostPath& b) {
  const std::string& first = a.Bytes();
  const std::string& second = b.Bytes();
  const auto firstId = platform::IdentityOf(first), secondId = platform::IdentityOf(second);
  if (firstId && secondId) return *firstId == *secondId;
  return platform::CanonicalEntryPath(first) == platform::CanonicalEntryPath(second);
}

// Every ReadError collapses to an empty buffer. Empty files already fail, so an empty result
// always means failure.
ByteBuffer ReadWholeFile(const HostPath& hostPath) {
  return ReadFileAtHostPath(hostPath).value_or(ByteBuffer());
}

// The first failing step, whether open, a write or commit, keeps its error and skips every later
// step, so no commit follows a failure.
RuntimeResult<> WriteFileAtHostPath(const HostPath& hostPath,
                                    std::initializer_list<ByteView> buffers,
                                    platform::LinkHandling links) {
  platform::ReplacingFile file;
  OsResult<> written = file.Open(hostPath.Bytes(), links);
  for (const ByteView buffer : buffers) {
    if (written) written = file.Write(buffer);
  }
  if (written) written = file.Commit();
  return FromOs(written);
}

RuntimeResult<> HostPathFileGroup::Add(const HostPath& hostPath,
                                       std::initializer_list<ByteView> buffers,
                                       platform::LinkHandling links) {
  return FromOs(files_.Add(hostPath.Bytes(), buffers, links));
}

// Each OsResult from the group's commit is converted in the same order the files were added.
std::vector<RuntimeResult<>> HostPathFileGroup::Commit() {
  std::vector<RuntimeResult<>> results;
  for (const OsResult<>& result : files_.Commit()) results.push_back(FromOs(result));
  return results;
}

RuntimeResult<> WriteToStandardOutput(ByteView bytes) {
  return FromOs(platform::WriteStandardOutput(bytes));
}

}  // namespace qv
