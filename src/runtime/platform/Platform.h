#pragma once
// The operating system underneath the runtime: host files, attributes, the
// executable's location and shared libraries. PlatformPosix.cpp implements it
// for Linux and PlatformWin.cpp for Windows, over what the files beside them
// share (SystemParts.h); a port to another system adds one such file. What
// depends on the window system rather than the operating system lives in
// windowsystem/.
//
// Every operation that can fail returns OsResult<T>, the value or the
// OsError saying why. A look-up that finds nothing has found an answer, not
// failed: TypeOf says Missing, IdentityOf, FindSymbol and Environment give
// nothing.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteBuffer.h"
#include "runtime/platform/OsError.h"

namespace qv::platform {

enum class EntryType { Missing, File, Directory, Other };
// What the path names, a symbolic link followed (a dangling one is Other).
EntryType TypeOf(const std::string& hostPath);
// What stands at the path itself: a symbolic link is Other, never followed.
EntryType TypeOfEntry(const std::string& hostPath);
// True when the path is a symbolic link that leads to nothing.
bool IsDanglingLink(const std::string& hostPath);

// Which file a path names, links followed: two paths name one file exactly
// when their identities are equal, whatever their spelling.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& hostPath);  // none when missing
// The path with its folder made absolute and free of links, "." and "..",
// its last name kept as it stands; as given when the folder cannot be resolved.
std::string CanonicalEntryPath(const std::string& hostPath);

// Creates the folder and its parents; succeeds when it is a folder afterwards.
OsResult<> MakeFolders(const std::string& hostPath);

// Owns one open file of the system's and closes it when destroyed.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(std::intptr_t handle) : handle_(handle) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool IsOpen() const { return handle_ >= 0; }
  std::intptr_t Get() const { return handle_; }
  // Takes over `handle` after closing the file held before.
  void Reset(std::intptr_t handle) {
    Close();
    handle_ = handle;
  }
  // Closes the file held; the error closing reported, if any.
  OsResult<> Close();

 private:
  std::intptr_t handle_ = -1;
};

// A regular file opened for reading at any offset, without reading it whole;
// closed when destroyed.
class ReadOnlyFile {
 public:
  // Refuses what cannot be opened and what is no regular file (NotAFile); a
  // FIFO without waiting for a writer. Opening again closes the earlier file.
  OsResult<> Open(const std::string& hostPath);
  // The size it had when it was opened; 0 while none is open.
  std::uint64_t Size() const { return size_; }
  // Copies up to `count` bytes from `offset`; fewer only at the end of the
  // file or on a read error.
  std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count);

 private:
  FileDescriptor file_;
  std::uint64_t size_ = 0;
};

// What a replacing writer does with a symbolic link at the target's name.
enum class LinkHandling {
  Follow,        // the file it points to is replaced, as a shell's ">" writes through it
  ReplaceEntry,  // the link itself (or a pipe or device there) is replaced by the new file
};

// Writes a file through a temporary beside it ("<name>.part-<process>-<n>",
// the name cut short when the whole would be too long): the target is
// replaced by a rename only once everything was written, synced to disk and
// closed without error; on every other path the temporary is removed and the
// target is left as it was. The replacement keeps the replaced file's
// permissions and recorded attributes. Temporaries that processes no longer
// running left beside the target are removed as well.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Refuses a missing folder, a name too long, a folder in the way (with
  // Follow, also a pipe or device, or a link to nothing) and a read-only
  // file (see IsReadOnly); otherwise creates the temporary.
  OsResult<> Open(const std::string& hostPath, LinkHandling links = LinkHandling::Follow);
  // Appends the bytes; after a failure every later call returns it again.
  OsResult<> Write(ByteView bytes);
  // Syncs, closes and renames over the target.
  OsResult<> Commit();

 private:
  friend class ReplacingFileGroup;
  // Closes the written temporary and renames it over the target; on failure
  // the temporary is removed. The caller has made it durable first.
  OsResult<> CloseAndRename();
  // Creates the file at temporary_, which is to replace target_: false when
  // an entry of that name is there already.
  OsResult<bool> CreateTemporary();
  // Notes the first failure, removes the temporary and returns the failure.
  OsResult<> Fail(OsError error);
  void Discard();
  // Whether Open first removes the abandoned temporaries of its target: a
  // group's caller does that once for all its targets instead, since reading
  // the folder for every file grows with the folder.
  bool sweepsFolder_ = true;
  std::string target_;
  std::string temporary_;
  FileDescriptor file_;
  OsResult<> state_;  // the first failure since Open; every later call returns it
};

// Several replacing writes made durable together, for a caller writing many
// small files in a row: each file is written to its temporary when it is
// added, and Commit makes all of them durable with one flush of each file
// system they are on (one more pass, file by file, only when that flush
// reports an error), renames each over its target and then syncs each folder
// once. A crash or a kill at any moment leaves every target as it was or
// whole and new, as with ReplacingFile; temporaries not yet committed are
// removed with the group. Unlike ReplacingFile, adding a file does not read
// its folder for temporaries a stopped writer left: the caller removes those
// of all its targets at once (RemoveAbandonedTemporaries).
class ReplacingFileGroup {
 public:
  ReplacingFileGroup();
  ~ReplacingFileGroup();
  ReplacingFileGroup(const ReplacingFileGroup&) = delete;
  ReplacingFileGroup& operator=(const ReplacingFileGroup&) = delete;

  // Writes the buffers to a new temporary for the target; on failure nothing
  // of it stays and Commit gives this error again in its place.
  OsResult<> Add(const std::string& hostPath, std::initializer_list<ByteView> buffers,
                 LinkHandling links = LinkHandling::Follow);
  // Files added since the last Commit, failed ones included.
  std::size_t Size() const { return results_.size(); }
  // Puts every file added in place; one result per Add, in the order added.
  // A file whose flush, close or rename fails is left out (its target as it
  // was) and the others go on. The group is empty again afterwards.
  std::vector<OsResult<>> Commit();

 private:
  std::vector<std::unique_ptr<ReplacingFile>> files_;  // null where Add failed
  std::vector<OsResult<>> results_;
};

// Ends the process cleanly on SIGINT, SIGTERM and SIGHUP: the temporaries of
// replacing writes still in progress are removed and the process exits with
// 128 + the signal. For a process that is not otherwise stopped in order
// (the command's single composition).
void RemoveTemporariesWhenStopped();

// Removes the temporaries a replacing writer that is no longer running left
// in `folder` for any of the targets named `targetNames` (names, no folder).
void RemoveAbandonedTemporaries(const std::string& folder,
                                const std::vector<std::string>& targetNames);

// Makes writing past a file size limit fail with an error (FileTooLarge) instead
// of ending the process. Called once at start-up.
void SurviveFileSizeLimit();

// True when the owner's write bit is off or the recorded attributes say read-only.
bool IsReadOnly(const std::string& hostPath);
// Attribute flags stored as the extended attribute "user.DOSATTRIB" in Samba's
// text form ("0x2"); read-only also clears the owner's write bit.
OsResult<> WriteAttributes(const std::string& hostPath, int flags);
OsResult<int> ReadAttributes(const std::string& hostPath);

// The directory holding the running executable (no trailing slash), "" at "/".
std::string ExecutableDirectory();
OsResult<> SetCurrentDirectory(const std::string& hostPath);

// Shared libraries.
using LibraryHandle = void*;
OsResult<LibraryHandle> OpenLibrary(const std::string& pathOrName);
// The entry, or nullptr when the library has none of that name.
void* FindSymbol(LibraryHandle library, const std::string& name);
void CloseLibrary(LibraryHandle library);
// Loads a library from its file image in memory: on Linux through an
// anonymous memory file named `name`, so nothing is written to any disk.
OsResult<LibraryHandle> OpenLibraryImage(ByteView image, const std::string& name);

// Readies a fresh, untouched block that is about to be filled: backs it with
// huge pages when it is large enough for them and maps it in with one call
// rather than a fault a page; a block whose pages are all mapped in already
// (memory freed and handed out again) is left as it is. Only advice; failures
// are ignored.
void PopulateFreshBlock(void* data, std::size_t size);

// Writes all of the bytes to the process's standard output, retrying short
// writes. BrokenPipe (SIGPIPE is ignored so that the caller hears of it), or
// the reason of the failed write (DiskFull, FileTooLarge...).
OsResult<> WriteStandardOutput(ByteView bytes);

// The host path a file URL's percent-decoded path ("/home/a.jpg",
// "/C:/a.jpg") names on this system: on Windows the slash before a drive
// letter goes; elsewhere the path is the name as it stands.
std::string PathOfFileUrl(std::string urlPath);

// An environment variable, or nothing when it is unset or empty.
std::optional<std::string> Environment(const char* name);

}  // namespace qv::platform
