// The Linux implementation of the OS layer: files, the replacing writer,
// attributes, the executable's location, shared libraries, signals and
// memory advice.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "runtime/platform/Platform.h"
#include "runtime/platform/SystemParts.h"

namespace qv::platform {
namespace {

// Name of the extended attribute that holds the flags as text; WriteAttributes stores them in
// hexadecimal and ReadAttributes parses them back, so both must use the same name.
constexpr const char* kAttributeName = "user.DOSATTRIB";

// The whole pages inside [address, address + bytes); empty when there are none.
struct PageSpan {
  // First page boundary at or after the block's start (rounded up).
  std::uintptr_t start;
  // Last page boundary at or before the block's end (rounded down); when the block holds no whole
  // page this is at or below start.
  std::uintptr_t end;
  bool Empty() const { return end <= start; }
  void* Data() const { return reinterpret_cast<void*>(start); }
  std::size_t Size() const { return end - start; }
};

PageSpan WholePages(std::uintptr_t address, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // The masks need a power-of-two page size. With 4096-byte pages, address 5000 and 10000 bytes:
  // start = (5000 + 4095) & ~4095 = 8192 and end = 15000 & ~4095 = 12288, so one page. With 2000
  // bytes, end = 4096 is below start = 8192, so the span is empty.
  return {(address + page - 1) & ~(page - 1), (address + bytes) & ~(page - 1)};
}

// True when every page of the span is mapped in; false when one is not or
// the system cannot say.
bool AllPagesResident(const PageSpan& pages) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // mincore writes one byte per page, so each pass asks about at most 1024 pages.
  unsigned char resident[1024];
  for (std::uintptr_t at = pages.start; at < pages.end;) {
    const std::uintptr_t end = std::min(pages.end, at + sizeof resident * page);
    // A failing mincore counts as "not all resident", which leads the caller to advise the block
    // rather than skip it.
    if (::mincore(reinterpret_cast<void*>(at), end - at, resident) != 0) return false;
    const std::size_t count = (end - at) / page;
    // Only the low bit of each byte says whether the page is resident; the other bits are ignored.
    if (!std::all_of(resident, resident + count, [](unsigned char r) { return (r & 1) != 0; }))
      return false;
    at = end;
  }
  return true;
}

// The error an errno value stands for.
OsError ErrorFromErrno(int error) {
  // Errors not named here all become IoError.
  switch (error) {
    case ENOSPC:
    case EDQUOT: return OsError::DiskFull;
    case EFBIG: return OsError::FileTooLarge;
    case EACCES:
    case EPERM:
    case EROFS: return OsError::PermissionDenied;
    case ENAMETOOLONG: return OsError::NameTooLong;
    case ENOENT:
    case ENOTDIR: return OsError::NoFolder;
    case EISDIR: return OsError::NotAFile;
    case EPIPE: return OsError::BrokenPipe;
    default: return OsError::IoError;
  }
}

// Runs as a signal handler: it only reads the slots and unlinks, then uses _exit so that no exit
// handlers or stream flushes run. The status 128 + signal is what a shell reports for a process
// killed by that signal, e.g. 130 for SIGINT.
void RemoveTemporariesAndExit(int signal) {
  for (auto& slot : liveTemporaries) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  ::_exit(128 + signal);
}

// Gives the new file the permissions and recorded attributes of the file it
// replaces (a hidden library stays hidden).
void TakeOverMetadata(int fd, const std::string& temporary, const std::string& target) {
  struct stat info {};
  // lstat does not follow links, so a target that is a symbolic link, missing or not a regular
  // file passes nothing on.
  if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  ::fchmod(fd, info.st_mode & 07777);
  const OsResult<int> attributes = ReadAttributes(target);
  // Zero flags are not written, so the temporary gets no attribute when the target had none.
  if (attributes && *attributes != 0) (void)WriteAttributes(temporary, *attributes);
}

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
OsResult<> Failed() { return Unexpected(ErrorFromErrno(errno)); }

// Writes all of the bytes, again after a signal or a short write.
OsResult<> WriteAllTo(int fd, ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A write interrupted before it wrote anything is simply retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed();
    // A write that reports zero bytes would loop for ever, so it is taken as an I/O error.
    if (n == 0) return Unexpected(OsError::IoError);
    // A short write drops the bytes already written and the loop sends the rest.
    bytes = bytes.subspan(std::size_t(n));
  }
  return {};
}

}  // namespace

// Only '/' separates names here.
const char* const kSeparators = "/";

std::string FollowLink(const std::string& path) {
  struct stat link {};
  // Anything that is not itself a symbolic link, including a missing path, comes back unchanged.
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  // realpath resolves the whole chain of links; when it fails, e.g. for a dangling link, the path
  // is returned as given.
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

std::size_t LongestName(const std::string& folder) {
  // pathconf returns -1 when there is no limit or it cannot tell; NAME_MAX is then used instead.
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? std::size_t(longest) : std::size_t(NAME_MAX);
}

// Names are measured in bytes here.
std::size_t NameLength(const std::string& name) { return name.size(); }

OsError WhyNoFolder(const std::string&) { return OsError::NoFolder; }

std::string NameCutTo(const std::string& name, std::size_t units) { return name.substr(0, units); }

std::uint64_t CurrentProcess() { return std::uint64_t(::getpid()); }

bool ProcessIsGone(std::uint64_t process) {
  // Signal 0 only checks that the process exists. ESRCH alone means gone: EPERM means it exists
  // under another user. Zero and values from INT_MAX up never count as gone, since kill with 0
  // would address the process group.
  return process > 0 && process < INT_MAX && ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}

void RemoveFilesIn(const std::string& folderPath,
                   const std::function<bool(const std::string&)>& remove) {
  DIR* folder = ::opendir(folderPath.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    // The callback sees every name the folder lists, "." and ".." included.
    if (!remove(entry->d_name)) continue;
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW makes a link be judged as itself, so only regular files are unlinked;
    // links, folders and others are left even when the callback accepts their name.
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
  }
  ::closedir(folder);
}

OsResult<> MakeFolder(const std::string& hostPath) {
  // EEXIST counts as success whatever kind of entry already has that name.
  if (::mkdir(hostPath.c_str(), 0777) != 0 && errno != EEXIST) return Failed();
  return {};
}

void SyncFolder(const std::string& folder) {
  // Syncing the folder makes a rename inside it durable; failure to open or sync is ignored.
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) ::fsync(int(fd.Get()));
}

OsResult<> FileDescriptor::Close() {
  if (handle_ < 0) return {};
  // The handle is set to -1 before close runs, so a failed close is not attempted again on the
  // same number.
  if (::close(int(std::exchange(handle_, -1))) != 0) return Failed();
  return {};
}

EntryType TypeOf(const std::string& hostPath) {
  struct stat info {};
  // stat follows links; when it fails, lstat tells a dangling link (Other) from a name that is not
  // there at all (Missing).
  if (hostPath.empty() || ::stat(hostPath.c_str(), &info) != 0) {
    // A dangling link is still a directory entry of that name.
    if (!hostPath.empty() && ::lstat(hostPath.c_str(), &info) == 0) return EntryType::Other;
    return EntryType::Missing;
  }
  if (S_ISREG(info.st_mode)) return EntryType::File;
  if (S_ISDIR(info.st_mode)) return EntryType::Directory;
  return EntryType::Other;
}

EntryType TypeOfEntry(const std::string& hostPath) {
  struct stat info {};
  // Links are not followed, so a symbolic link, even to a file, is Other.
  if (hostPath.empty() || ::lstat(hostPath.c_str(), &info) != 0) return EntryType::Missing;
  if (S_ISREG(info.st_mode)) return EntryType::File;
  if (S_ISDIR(info.st_mode)) return EntryType::Directory;
  return EntryType::Other;
}

bool IsDanglingLink(const std::string& hostPath) {
  struct stat info {};
  // The entry is a link and its target cannot be reached.
  return ::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
         ::stat(hostPath.c_str(), &info) != 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& hostPath) {
  struct stat info {};
  if (hostPath.empty() || ::stat(hostPath.c_str(), &info) != 0) return std::nullopt;
  // Device plus inode: two paths with equal identities reach the same file, through links too.
  return FileIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

std::string CanonicalEntryPath(const std::string& hostPath) {
  const auto slash = hostPath.find_last_of('/');
  const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  char* real = ::realpath(ParentFolder(hostPath).c_str(), nullptr);
  if (real == nullptr) return hostPath;
  std::string folder = real;
  std::free(real);
  // Only the parent folder is resolved; the last name is kept as it stands, so a link there is
  // named itself, not its target.
  if (name.empty() || name == "." || name == "..") return hostPath;
  // For the root folder the result is "/name", not "//name".
  return (folder == "/" ? "" : folder) + "/" + name;
}

OsResult<> ReadOnlyFile::Open(const std::string& hostPath) {
  (void)file_.Close();
  // Any previous file is closed and the size cleared first, so a failed open leaves the object
  // closed with size 0.
  size_ = 0;
  if (hostPath.empty()) return Unexpected(OsError::EmptyPath);
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  file_.Reset(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // ENOENT alone becomes Missing; ENOTDIR and the rest go through ErrorFromErrno.
  if (!file_.IsOpen()) return Unexpected(errno == ENOENT ? OsError::Missing : ErrorFromErrno(errno));
  struct stat info {};
  // Only regular files are kept: a FIFO or device opened above is closed again here.
  if (::fstat(int(file_.Get()), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    (void)file_.Close();
    return Unexpected(OsError::NotAFile);
  }
  size_ = std::uint64_t(info.st_size);
  return {};
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) {
  if (!file_.IsOpen()) return 0;
  constexpr auto kLastOffset = std::uint64_t(std::numeric_limits<off_t>::max());
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  // The test is written as offset <= kLastOffset - done so that offset + done cannot overflow;
  // reading stops at the largest off_t offset.
  while (done < count && offset <= kLastOffset - done) {
    const ssize_t n = ::pread(int(file_.Get()), bytes + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // End of file or an error ends the loop; the caller gets the short count.
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}

OsResult<int> ReadAttributes(const std::string& hostPath) {
  char text[64] = {};
  // One byte less than the buffer is asked for, so the terminator always fits; a longer value
  // makes getxattr fail.
  const ssize_t n = ::getxattr(hostPath.c_str(), kAttributeName, text, sizeof text - 1);
  if (n < 0) {
    // A file without the attribute simply has no flags.
    if (errno == ENODATA) return 0;
    return Unexpected(errno == ENOENT ? OsError::Missing : ErrorFromErrno(errno));
  }
  text[n] = '\0';
  char* end = nullptr;
  // Base 0 accepts the "0x" form WriteAttributes writes, as well as decimal or octal.
  const long value = std::strtol(text, &end, 0);
  // Unparseable or out-of-range text reads as no flags rather than an error.
  if (end == text || value < 0 || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

bool IsReadOnly(const std::string& hostPath) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return false;
  // A file without the owner's write bit is read-only whatever its attribute says; otherwise bit
  // 0x01 of the attribute decides.
  if ((info.st_mode & S_IWUSR) == 0) return true;
  const OsResult<int> flags = ReadAttributes(hostPath);
  return flags && (*flags & 0x01) != 0;
}

OsResult<> WriteAttributes(const std::string& hostPath, int flags) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return Failed();
  char text[16];
  // "0x" plus at most eight hex digits and the terminator fit in 16 bytes.
  const int length = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(flags));
  if (::setxattr(hostPath.c_str(), kAttributeName, text, static_cast<std::size_t>(length), 0) != 0)
    return Failed();
  // Setting 0x01 removes every write bit; clearing it adds back only the owner's, leaving group
  // and others as they are.
  const mode_t mode = (flags & 0x01) ? (info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH))
                                     : (info.st_mode | S_IWUSR);
  // The attribute is already written when chmod runs, so a chmod failure leaves the new flags with
  // the old mode.
  if (::chmod(hostPath.c_str(), mode & 07777) != 0) return Failed();
  return {};
}

OsResult<bool> ReplacingFile::CreateTemporary() {
  // O_EXCL never reuses an existing file; EEXIST is reported as false, not as an error.
  const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? OsResult<bool>(false) : Unexpected(ErrorFromErrno(errno));
  file_.Reset(fd);
  // The metadata is copied while the temporary is still private, before any rename can expose it.
  TakeOverMetadata(fd, temporary_, target_);
  return true;
}

OsResult<> WriteAll(const FileDescriptor& file, ByteView bytes) {
  return WriteAllTo(int(file.Get()), bytes);
}

OsResult<> FlushToDisk(const FileDescriptor& file) {
  if (::fsync(int(file.Get())) != 0) return Failed();
  return {};
}

OsResult<> PutInPlace(const std::string& temporary, const std::string& target) {
  // rename replaces the target in one step when both are on the same file system.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return Failed();
  return {};
}

// Failure is ignored.
void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

std::vector<OsResult<>> ReplacingFileGroup::Commit() {
  // Every temporary reaches the disk before any rename, as in Commit: one
  // syncfs a file system flushes them all. When it reports an error (a
  // write-back failed somewhere on that file system), each file's own flush
  // says whether it was one of ours.
  struct FileSystem {
    dev_t device;
    // The syncfs result for that device, shared by every later file on it.
    bool flushed;
  };
  std::vector<FileSystem> fileSystems;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    ReplacingFile* file = files_[i].get();
    if (file == nullptr) continue;
    const int fd = int(file->file_.Get());
    struct stat info {};
    bool flushed = false;
    if (::fstat(fd, &info) == 0) {
      auto known = std::find_if(fileSystems.begin(), fileSystems.end(),
                                [&](const FileSystem& f) { return f.device == info.st_dev; });
      if (known == fileSystems.end()) {
        // Only the first file seen on each device triggers a syncfs.
        known = fileSystems.insert(fileSystems.end(), {info.st_dev, ::syncfs(fd) == 0});
      }
      flushed = known->flushed;
    }
    // The file's own fdatasync runs when fstat failed or its file system's syncfs reported an
    // error; its failure is kept in the file's state_.
    if (!flushed && ::fdatasync(fd) != 0) file->state_ = Unexpected(ErrorFromErrno(errno));
  }
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i] == nullptr) continue;
    // results_ is indexed like files_, so each result stays at its file's position.
    results_[i] = files_[i]->CloseAndRename();
    // A failed rename leaves its folder unsynced.
    if (!results_[i]) continue;
    std::string folder = ParentFolder(files_[i]->target_);
    // Each folder is synced once, however many targets it holds.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  files_.clear();
  // The results are handed over and the member left empty.
  return std::exchange(results_, {});
}

void RemoveTemporariesWhenStopped() {
  struct sigaction stop {};
  stop.sa_handler = RemoveTemporariesAndExit;
  // All signals are blocked while the handler runs, so a second stop signal cannot interrupt the
  // removal.
  sigfillset(&stop.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
}

// With SIGXFSZ ignored, a write past the file size limit fails with EFBIG, which ErrorFromErrno
// turns into FileTooLarge instead of ending the process.
void SurviveFileSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

std::string ExecutableDirectory() {
  char path[PATH_MAX + 1];
  // readlink adds no terminator; one byte is kept free for it.
  const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string full(path);
  const auto slash = full.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return full.substr(0, slash);  // "" for a program at the root
}

OsResult<> SetCurrentDirectory(const std::string& hostPath) {
  // An empty path means the root, as ExecutableDirectory returns "" for a program there.
  if (::chdir(hostPath.empty() ? "/" : hostPath.c_str()) != 0) return Failed();
  return {};
}

OsResult<LibraryHandle> OpenLibrary(const std::string& pathOrName) {
  if (pathOrName.empty()) return Unexpected(OsError::EmptyPath);
  // A file that is no loadable library makes dlopen fail cleanly.
  if (LibraryHandle library = ::dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  return Unexpected(OsError::OpenFailed);
}

void* FindSymbol(LibraryHandle library, const std::string& name) {
  if (library == nullptr) return nullptr;
  return ::dlsym(library, name.c_str());
}

void CloseLibrary(LibraryHandle library) {
  if (library != nullptr) ::dlclose(library);
}

OsResult<LibraryHandle> OpenLibraryImage(ByteView image, const std::string& name) {
  // memfd_create makes an anonymous in-memory file; the name is only a label for it.
  const FileDescriptor fd(::memfd_create(name.c_str(), MFD_CLOEXEC));
  if (fd.Get() < 0) return Unexpected(ErrorFromErrno(errno));
  if (auto written = WriteAll(fd, image); !written) return Unexpected(written.error());
  // The loader maps the file; it stays mapped once the descriptor is closed.
  return OpenLibrary("/proc/self/fd/" + std::to_string(fd.Get()));
}

void PopulateFreshBlock(void* data, std::size_t size) {
  // Pages only partly inside the block are left out, so the advice never reaches a neighbouring
  // allocation.
  const PageSpan pages = WholePages(reinterpret_cast<std::uintptr_t>(data), size);
  if (pages.Empty()) return;
  // The allocator hands a freed block out again with its pages still mapped
  // (a batch worker's row after row): populating those walks every page for
  // nothing, so only a block with a page missing is advised.
  if (AllPagesResident(pages)) return;
#ifdef MADV_HUGEPAGE
  // Only a block of two huge pages or more always holds a whole, aligned one.
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  // Two huge pages are 4 MiB; a smaller block is given no huge page advice. madvise results are
  // ignored throughout.
  if (size >= 2 * kHugePage) ::madvise(pages.Data(), pages.Size(), MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  ::madvise(pages.Data(), pages.Size(), MADV_POPULATE_WRITE);
#endif
}

OsResult<> WriteStandardOutput(ByteView bytes) {
  ::signal(SIGPIPE, SIG_IGN);
  return WriteAllTo(STDOUT_FILENO, bytes);
}

// File URL paths are already host paths here.
std::string PathOfFileUrl(std::string urlPath) { return urlPath; }

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty value counts as not set.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace qv::platform
