// The replacing writer on every system: what it refuses before it starts,
// its temporary, the order of writing, flushing and renaming, and the group's
// writing of each file as it is added. The calls that create, write, flush,
// rename and remove a file are each system's own (SystemParts.h), and so is
// the group's commit.
#include <atomic>
#include <memory>

#include "runtime/platform/Platform.h"
#include "runtime/platform/SystemParts.h"

namespace qv::platform {

ReplacingFile::~ReplacingFile() { Discard(); }

OsResult<> ReplacingFile::Write(ByteView bytes) {
  if (!file_.IsOpen() && state_) return Fail(OsError::IoError);
  if (!state_) return state_;
  if (auto written = WriteAll(file_, bytes); !written) return Fail(written.error());
  return state_;
}

OsResult<> ReplacingFile::Commit() {
  if (!file_.IsOpen() && state_) return Fail(OsError::IoError);
  if (!state_) return state_;
  // The bytes reach the disk before the rename puts them in the old file's
  // place, so a crash leaves either the old file or the whole new one.
  if (auto flushed = FlushToDisk(file_); !flushed) return Fail(flushed.error());
  if (CloseAndRename()) SyncFolder(ParentFolder(target_));
  return state_;
}

OsResult<> ReplacingFile::CloseAndRename() {
  if (!state_) return Fail(state_.error());
  if (auto closed = file_.Close(); !closed) return Fail(closed.error());
  if (auto placed = PutInPlace(temporary_, target_); !placed) return Fail(placed.error());
  UntrackTemporary(temporary_.c_str());
  temporary_.clear();
  return state_;
}

void ReplacingFile::Discard() {
  (void)file_.Close();
  if (!temporary_.empty()) {
    RemoveFile(temporary_);
    UntrackTemporary(temporary_.c_str());
  }
  temporary_.clear();
}

OsResult<> ReplacingFile::Fail(OsError error) {
  Discard();
  if (state_) state_ = Unexpected(error);
  return state_;
}

OsResult<> ReplacingFile::Open(const std::string& hostPath, LinkHandling links) {
  Discard();
  state_ = {};
  if (hostPath.empty()) return Fail(OsError::EmptyPath);
  const std::string target = links == LinkHandling::Follow ? FollowLink(hostPath) : hostPath;
  const std::string parent = ParentFolder(target);
  if (TypeOf(parent) != EntryType::Directory) return Fail(WhyNoFolder(parent));
  if (NameLength(FileName(target)) > LongestName(parent)) return Fail(OsError::NameTooLong);
  // Replacing the entry itself, a link, pipe or device standing at the name is
  // renamed over, never opened; only a folder cannot be.
  const EntryType existing = links == LinkHandling::Follow ? TypeOf(target) : TypeOfEntry(target);
  if (existing == EntryType::Directory) return Fail(OsError::NotAFile);
  if (existing == EntryType::Other && links == LinkHandling::Follow)
    return Fail(IsDanglingLink(target) ? OsError::DanglingLink : OsError::NotAFile);
  // Renaming over a file ignores its own permissions, so read-only is
  // checked here.
  if (existing == EntryType::File && IsReadOnly(target)) return Fail(OsError::ReadOnlyTarget);
  if (sweepsFolder_) RemoveAbandonedTemporaries(parent, {FileName(target)});

  static std::atomic<unsigned> counter{0};
  const std::string stem = TemporaryStem(target);
  target_ = target;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary_ = stem + std::to_string(counter.fetch_add(1));
    TrackTemporary(temporary_.c_str());
    const OsResult<bool> created = CreateTemporary();
    if (created && *created) return state_;
    UntrackTemporary(temporary_.c_str());
    temporary_.clear();
    if (!created) return Fail(created.error() == OsError::IoError ? OsError::OpenFailed
                                                                  : created.error());
  }
  return Fail(OsError::OpenFailed);
}

ReplacingFileGroup::ReplacingFileGroup() = default;
ReplacingFileGroup::~ReplacingFileGroup() = default;  // each file removes its temporary

OsResult<> ReplacingFileGroup::Add(const std::string& hostPath,
                                   std::initializer_list<ByteView> buffers, LinkHandling links) {
  auto file = std::make_unique<ReplacingFile>();
  file->sweepsFolder_ = false;
  OsResult<> result = file->Open(hostPath, links);
  for (const ByteView buffer : buffers) {
    if (result) result = file->Write(buffer);
  }
  results_.push_back(result);
  files_.push_back(result ? std::move(file) : nullptr);
  return result;
}

}  // namespace qv::platform
