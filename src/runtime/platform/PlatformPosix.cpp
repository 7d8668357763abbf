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
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/platform/Platform.h"
#include "runtime/platform/TrackedTemporaries.h"

namespace qv::platform {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The whole pages inside [address, address + bytes); empty when there are none.
struct PageSpan {
  std::uintptr_t start;
  std::uintptr_t end;
  bool Empty() const { return end <= start; }
  void* Data() const { return reinterpret_cast<void*>(start); }
  std::size_t Size() const { return end - start; }
};

PageSpan WholePages(std::uintptr_t address, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return {(address + page - 1) & ~(page - 1), (address + bytes) & ~(page - 1)};
}

// The write error an errno value stands for.
WriteError ErrorFromErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return WriteError::DiskFull;
    case EFBIG: return WriteError::FileTooLarge;
    case EACCES:
    case EPERM:
    case EROFS: return WriteError::PermissionDenied;
    case ENAMETOOLONG: return WriteError::NameTooLong;
    case ENOENT:
    case ENOTDIR: return WriteError::NoFolder;
    case EISDIR: return WriteError::NotAFile;
    default: return WriteError::IoError;
  }
}

// The longest file name the folder's file system takes.
std::size_t LongestName(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? std::size_t(longest) : std::size_t(NAME_MAX);
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The file a target path names: a symbolic link is followed.
std::string FollowLink(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// "<target>.part-": the target's name is cut short where the whole
// temporary name ("<prefix><process>-<n>", at most 21 more bytes) would pass
// the longest file name, so that every name that fits can be written.
std::string TemporaryPrefix(const std::string& targetName) {
  constexpr std::size_t kSuffix = 6 + 10 + 1 + 10;  // ".part-", process, "-", counter
  constexpr std::size_t kKept = NAME_MAX - kSuffix;
  return targetName.substr(0, kKept) + ".part-";
}

// The process that made a temporary of that target, from its name
// "<target>.part-<process>-<n>"; 0 when the name is no temporary of ours.
pid_t TemporaryOwner(const std::string& entry, const std::string& targetName) {
  const std::string prefix = TemporaryPrefix(targetName);
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* p = entry.c_str() + prefix.size();
  long long owner = 0;
  for (; *p >= '0' && *p <= '9' && owner < INT_MAX; ++p) owner = owner * 10 + (*p - '0');
  if (*p != '-' || owner <= 0 || owner >= INT_MAX) return 0;
  const char* counter = ++p;
  while (*p >= '0' && *p <= '9') ++p;
  return *p == '\0' && p != counter ? pid_t(owner) : 0;
}

bool ProcessIsGone(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }

// Removes the temporaries of the targets named `targetNames` in `folder`
// that a process which is no longer running left behind (it crashed or was
// killed while writing).
void RemoveAbandonedTemporariesIn(const std::string& folderPath,
                                  const std::vector<std::string>& targetNames) {
  std::unordered_map<std::string, const std::string*> byPrefix;
  for (const std::string& name : targetNames) byPrefix.emplace(TemporaryPrefix(name), &name);
  DIR* folder = ::opendir(folderPath.c_str());
  if (folder == nullptr) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view entryName(entry->d_name);
    const std::size_t part = entryName.rfind(".part-");
    if (part == std::string_view::npos) continue;
    const auto target = byPrefix.find(std::string(entryName.substr(0, part + 6)));
    if (target == byPrefix.end()) continue;
    const pid_t owner = TemporaryOwner(entry->d_name, *target->second);
    if (owner == 0 || owner == self || !ProcessIsGone(owner)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
  }
  ::closedir(folder);
}

void RemoveTemporariesAndExit(int signal) {
  for (auto& slot : liveTemporaries) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  ::_exit(128 + signal);
}

// Makes a rename in that folder durable; best effort, the file is safe already.
void SyncFolder(const std::string& folder) {
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) ::fsync(int(fd.Get()));
}

// Gives the new file the permissions and recorded attributes of the file it
// replaces (a hidden library stays hidden).
void TakeOverMetadata(int fd, const std::string& temporary, const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  ::fchmod(fd, info.st_mode & 07777);
  const std::optional<int> attributes = ReadAttributes(target);
  if (attributes && *attributes != 0) WriteAttributes(temporary, *attributes);
}

}  // namespace

bool FileDescriptor::Close() {
  if (handle_ < 0) return true;
  return ::close(int(std::exchange(handle_, -1))) == 0;
}

EntryType TypeOf(const std::string& hostPath) {
  struct stat info {};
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
  if (hostPath.empty() || ::lstat(hostPath.c_str(), &info) != 0) return EntryType::Missing;
  if (S_ISREG(info.st_mode)) return EntryType::File;
  if (S_ISDIR(info.st_mode)) return EntryType::Directory;
  return EntryType::Other;
}

bool IsDanglingLink(const std::string& hostPath) {
  struct stat info {};
  return ::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
         ::stat(hostPath.c_str(), &info) != 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& hostPath) {
  struct stat info {};
  if (hostPath.empty() || ::stat(hostPath.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

std::string CanonicalEntryPath(const std::string& hostPath) {
  const auto slash = hostPath.find_last_of('/');
  const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  char* real = ::realpath(ParentFolder(hostPath).c_str(), nullptr);
  if (real == nullptr) return hostPath;
  std::string folder = real;
  std::free(real);
  if (name.empty() || name == "." || name == "..") return hostPath;
  return (folder == "/" ? "" : folder) + "/" + name;
}

void RemoveAbandonedTemporaries(const std::string& folder,
                                const std::vector<std::string>& targetNames) {
  RemoveAbandonedTemporariesIn(folder, targetNames);
}

bool MakeFolders(const std::string& hostPath) {
  if (hostPath.empty()) return false;
  const EntryType type = TypeOf(hostPath);
  if (type == EntryType::Directory) return true;
  if (type != EntryType::Missing) return false;
  const std::string parent = ParentFolder(hostPath);
  if (parent != hostPath && !MakeFolders(parent)) return false;
  if (::mkdir(hostPath.c_str(), 0777) != 0 && errno != EEXIST) return false;
  return TypeOf(hostPath) == EntryType::Directory;
}

ByteBuffer ReadFile(const std::string& hostPath) {
  if (hostPath.empty()) return {};
  const FileDescriptor fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd.IsOpen() || ::fstat(int(fd.Get()), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size <= 0) {
    return {};
  }
  ByteBuffer bytes;
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(int(fd.Get()), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) break;  // the file shrank meanwhile: keep what arrived
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool ReadOnlyFile::Open(const std::string& hostPath) {
  file_.Close();
  size_ = 0;
  if (hostPath.empty()) return false;
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  file_.Reset(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (!file_.IsOpen() || ::fstat(int(file_.Get()), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size < 0) {
    file_.Close();
    return false;
  }
  size_ = std::uint64_t(info.st_size);
  return true;
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) {
  if (!file_.IsOpen()) return 0;
  constexpr auto kLastOffset = std::uint64_t(std::numeric_limits<off_t>::max());
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  while (done < count && offset <= kLastOffset - done) {
    const ssize_t n = ::pread(int(file_.Get()), bytes + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}

std::optional<int> ReadAttributes(const std::string& hostPath) {
  char text[64] = {};
  const ssize_t n = ::getxattr(hostPath.c_str(), kAttributeName, text, sizeof text - 1);
  if (n < 0) {
    if (errno == ENODATA) return 0;
    return std::nullopt;
  }
  text[n] = '\0';
  char* end = nullptr;
  const long value = std::strtol(text, &end, 0);
  if (end == text || value < 0 || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

bool IsReadOnly(const std::string& hostPath) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return false;
  if ((info.st_mode & S_IWUSR) == 0) return true;
  const std::optional<int> flags = ReadAttributes(hostPath);
  return flags && (*flags & 0x01) != 0;
}

bool WriteAttributes(const std::string& hostPath, int flags) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return false;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(flags));
  if (::setxattr(hostPath.c_str(), kAttributeName, text, static_cast<std::size_t>(length), 0) !=
      0) {
    return false;
  }
  const mode_t mode = (flags & 0x01) ? (info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH))
                                     : (info.st_mode | S_IWUSR);
  return ::chmod(hostPath.c_str(), mode & 07777) == 0;
}

ReplacingFile::~ReplacingFile() { Discard(); }

WriteError ReplacingFile::Open(const std::string& hostPath, LinkHandling links) {
  Discard();
  error_ = WriteError::None;
  if (hostPath.empty()) return error_ = WriteError::EmptyPath;
  const std::string target = links == LinkHandling::Follow ? FollowLink(hostPath) : hostPath;
  const std::string parent = ParentFolder(target);
  if (TypeOf(parent) != EntryType::Directory) return error_ = WriteError::NoFolder;
  if (FileName(target).size() > LongestName(parent)) return error_ = WriteError::NameTooLong;
  // Replacing the entry itself, a link, pipe or device standing at the name is
  // renamed over, never opened; only a folder cannot be.
  const EntryType existing = links == LinkHandling::Follow ? TypeOf(target) : TypeOfEntry(target);
  if (existing == EntryType::Directory) return error_ = WriteError::NotAFile;
  if (existing == EntryType::Other && links == LinkHandling::Follow) {
    return error_ = IsDanglingLink(target) ? WriteError::DanglingLink : WriteError::NotAFile;
  }
  // Renaming over a file ignores its own permissions, so read-only is
  // checked here.
  if (existing == EntryType::File && IsReadOnly(target)) return error_ = WriteError::ReadOnlyTarget;
  if (sweepsFolder_) RemoveAbandonedTemporariesIn(parent, {FileName(target)});

  static std::atomic<unsigned> counter{0};
  const std::string prefix = ParentFolder(target) + "/" + TemporaryPrefix(FileName(target)) +
                             std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary_ = prefix + std::to_string(counter.fetch_add(1));
    TrackTemporary(temporary_.c_str());
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int openError = errno;
      UntrackTemporary(temporary_.c_str());
      temporary_.clear();
      if (openError == EEXIST) continue;
      const WriteError reason = ErrorFromErrno(openError);
      return error_ = reason == WriteError::IoError ? WriteError::OpenFailed : reason;
    }
    file_.Reset(fd);
    target_ = target;
    TakeOverMetadata(fd, temporary_, target_);
    return error_;
  }
  return error_ = WriteError::OpenFailed;
}

WriteError ReplacingFile::Write(ByteView bytes) {
  if (!file_.IsOpen() && error_ == WriteError::None) error_ = WriteError::IoError;
  while (error_ == WriteError::None && !bytes.empty()) {
    const ssize_t written = ::write(int(file_.Get()), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) error_ = ErrorFromErrno(errno);
    if (written > 0) bytes = bytes.subspan(std::size_t(written));
  }
  if (error_ != WriteError::None) Discard();
  return error_;
}

WriteError ReplacingFile::Commit() {
  if (!file_.IsOpen() && error_ == WriteError::None) error_ = WriteError::IoError;
  if (error_ != WriteError::None) {
    Discard();
    return error_;
  }
  // The bytes reach the disk before the rename puts them in the old file's
  // place, so a crash leaves either the old file or the whole new one.
  if (::fsync(int(file_.Get())) != 0) error_ = ErrorFromErrno(errno);
  if (CloseAndRename() != WriteError::None) return error_;
  SyncFolder(ParentFolder(target_));
  return error_;
}

WriteError ReplacingFile::CloseAndRename() {
  if (!file_.Close() && error_ == WriteError::None) error_ = ErrorFromErrno(errno);
  if (error_ == WriteError::None && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = ErrorFromErrno(errno);
  }
  if (error_ != WriteError::None) {
    Discard();
    return error_;
  }
  UntrackTemporary(temporary_.c_str());
  temporary_.clear();
  return error_;
}

void ReplacingFile::Discard() {
  file_.Close();
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    UntrackTemporary(temporary_.c_str());
  }
  temporary_.clear();
}

std::vector<WriteError> ReplacingFileGroup::Commit() {
  // Every temporary reaches the disk before any rename, as in Commit: one
  // syncfs a file system flushes them all. When it reports an error (a
  // write-back failed somewhere on that file system), each file's own flush
  // says whether it was one of ours.
  struct FileSystem {
    dev_t device;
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
        known = fileSystems.insert(fileSystems.end(), {info.st_dev, ::syncfs(fd) == 0});
      }
      flushed = known->flushed;
    }
    if (!flushed && ::fdatasync(fd) != 0) file->error_ = ErrorFromErrno(errno);
  }
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i] == nullptr) continue;
    results_[i] = files_[i]->CloseAndRename();
    if (results_[i] != WriteError::None) continue;
    std::string folder = ParentFolder(files_[i]->target_);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  files_.clear();
  return std::exchange(results_, {});
}

void RemoveTemporariesWhenStopped() {
  struct sigaction stop {};
  stop.sa_handler = RemoveTemporariesAndExit;
  sigfillset(&stop.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
}

void SurviveFileSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

std::string ExecutableDirectory() {
  char path[PATH_MAX + 1];
  const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string full(path);
  const auto slash = full.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return full.substr(0, slash);  // "" for a program at the root
}

bool SetCurrentDirectory(const std::string& hostPath) {
  return ::chdir(hostPath.empty() ? "/" : hostPath.c_str()) == 0;
}

LibraryHandle OpenLibrary(const std::string& pathOrName) {
  if (pathOrName.empty()) return nullptr;
  // A file that is no loadable library makes dlopen fail cleanly.
  return ::dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(LibraryHandle library, const std::string& name) {
  if (library == nullptr) return nullptr;
  return ::dlsym(library, name.c_str());
}

void CloseLibrary(LibraryHandle library) {
  if (library != nullptr) ::dlclose(library);
}

LibraryHandle OpenLibraryImage(ByteView image, const std::string& name) {
  const FileDescriptor fd(::memfd_create(name.c_str(), MFD_CLOEXEC));
  if (fd.Get() < 0) return nullptr;
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = ::write(fd.Get(), image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    done += static_cast<std::size_t>(n);
  }
  // The loader maps the file; it stays mapped once the descriptor is closed.
  return OpenLibrary("/proc/self/fd/" + std::to_string(fd.Get()));
}

void PopulateFreshBlock(void* data, std::size_t size) {
  const PageSpan pages = WholePages(reinterpret_cast<std::uintptr_t>(data), size);
  if (pages.Empty()) return;
#ifdef MADV_HUGEPAGE
  // Only a block of two huge pages or more always holds a whole, aligned one.
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  if (size >= 2 * kHugePage) ::madvise(pages.Data(), pages.Size(), MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  ::madvise(pages.Data(), pages.Size(), MADV_POPULATE_WRITE);
#endif
}

WriteError WriteStandardOutput(ByteView bytes) {
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EPIPE ? WriteError::BrokenPipe : ErrorFromErrno(errno);
    done += static_cast<std::size_t>(n);
  }
  return WriteError::None;
}

std::string PathOfFileUrl(std::string urlPath) { return urlPath; }

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace qv::platform
