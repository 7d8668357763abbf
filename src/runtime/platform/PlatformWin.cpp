// The Windows implementation of the OS layer: files, the replacing writer,
// attributes, the executable's location, DLLs, console stop events.
// Paths arrive as UTF-8 with '/' or '\' between names and are handed to the
// system's wide-character calls; names are returned with '/' between them.
#include <windows.h>
// Platform.h names a function of its own so; the system's is called as SetCurrentDirectoryW.
#undef SetCurrentDirectory

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/platform/Platform.h"
#include "runtime/platform/TrackedTemporaries.h"

namespace qv::platform {
namespace {

constexpr int kKnownAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         int(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(std::size_t(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()),
                        wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(std::size_t(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), size, nullptr,
                        nullptr);
  return text;
}

std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Drops "." and ".." and doubled separators from an absolute path after its
// root ("C:\", "\\server\share\"), as the system would, but by name alone:
// no name is looked up or taken for a device.
std::wstring Normalised(const std::wstring& path, std::size_t rootLength) {
  std::vector<std::wstring> names;
  std::size_t start = rootLength;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(L'\\', start), path.size());
    const std::wstring name = path.substr(start, end - start);
    if (name == L"..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != L".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::wstring result = path.substr(0, rootLength);
  for (std::size_t i = 0; i < names.size(); ++i) result += (i ? L"\\" : L"") + names[i];
  return result;
}

// The path as the system's calls take it: absolute and in the "\\?\" form,
// so that no name is taken for a device ("con", "nul.bmp"), trailing dots
// and spaces are kept, and long paths work. Empty when the path is no UTF-8.
std::wstring SystemPath(const std::string& hostPath) {
  std::wstring wide = Widen(hostPath);
  if (wide.empty()) return {};
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  const bool drive = wide.size() >= 2 && wide[1] == L':';
  if (drive && wide.size() == 2) wide += L'\\';  // "X:" alone is the drive's root here
  if (drive && wide[2] == L'\\') return L"\\\\?\\" + Normalised(wide, 3);
  if (wide.rfind(L"\\\\", 0) == 0) {  // \\server\share\...
    const std::size_t server = wide.find(L'\\', 2);
    const std::size_t share = server == std::wstring::npos ? server : wide.find(L'\\', server + 1);
    if (share == std::wstring::npos) return {};
    return L"\\\\?\\UNC\\" + Normalised(wide, share + 1).substr(2);
  }
  // Relative to the current folder (or its drive's root): the system makes
  // it absolute, and the name part is then taken as it stands.
  const std::size_t slash = wide.find_last_of(L'\\');
  const std::size_t split = slash != std::wstring::npos ? slash + 1 : drive ? 2 : 0;
  const std::wstring folder = split > 0 ? wide.substr(0, split) : L".";
  const std::wstring name = wide.substr(split);
  const DWORD size = ::GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(folder.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  if (full.back() != L'\\') full += L'\\';
  return SystemPath(Narrow(full + name));
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // "D:/"
  return path.substr(0, slash);
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The write error a system error code stands for.
WriteError ErrorFromCode(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded: return WriteError::DiskFull;
    case ERROR_FILE_TOO_LARGE: return WriteError::FileTooLarge;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return WriteError::PermissionDenied;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return WriteError::NameTooLong;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return WriteError::NoFolder;
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH: return WriteError::NoDrive;
    case ERROR_DIRECTORY: return WriteError::NotAFile;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return WriteError::BrokenPipe;
    default: return WriteError::IoError;
  }
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t FromHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// Opens the entry for asking about it, not for reading; with `follow` off a
// symbolic link or junction is opened itself.
FileDescriptor OpenForQuery(const std::string& hostPath, bool follow) {
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return FileDescriptor();
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return FileDescriptor(FromHandle(
      ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, flags, nullptr)));
}

EntryType TypeOfHandle(const FileDescriptor& file) {
  if (!file.IsOpen()) return EntryType::Missing;
  if (::GetFileType(AsHandle(file.Get())) != FILE_TYPE_DISK) return EntryType::Other;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(AsHandle(file.Get()), &info)) return EntryType::Other;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryType::Other;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryType::Directory;
  return EntryType::File;
}

// The target's path, a symbolic link followed to the file it names.
std::string FollowLink(const std::string& path) {
  if (TypeOfEntry(path) != EntryType::Other) return path;
  const FileDescriptor file = OpenForQuery(path, true);
  if (!file.IsOpen()) return path;
  wchar_t buffer[32768];
  const DWORD length = ::GetFinalPathNameByHandleW(AsHandle(file.Get()), buffer,
                                                   DWORD(std::size(buffer)), 0);
  if (length == 0 || length >= std::size(buffer)) return path;
  std::wstring final(buffer, length);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
  return WithSlashes(Narrow(final));
}

// The longest file name, in UTF-16 units, the folder's volume takes.
std::size_t LongestName(const std::string& folder) {
  const std::wstring path = SystemPath(folder);
  wchar_t root[MAX_PATH + 1];
  DWORD longest = 0;
  if (!path.empty() && ::GetVolumePathNameW(path.c_str(), root, MAX_PATH) &&
      ::GetVolumeInformationW(root, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) &&
      longest > 0) {
    return longest;
  }
  return 255;
}

// "<target>.part-": the target's name cut short (never inside a character)
// where the whole temporary name would pass the longest file name.
std::string TemporaryPrefix(const std::string& targetName) {
  constexpr std::size_t kSuffix = 6 + 10 + 1 + 10;  // ".part-", process, "-", counter
  constexpr std::size_t kKept = 255 - kSuffix;
  std::wstring wide = Widen(targetName);
  if (wide.size() <= kKept) return targetName + ".part-";
  std::size_t keep = kKept;
  if (keep > 0 && IS_HIGH_SURROGATE(wide[keep - 1])) --keep;
  wide.resize(keep);
  return Narrow(wide) + ".part-";
}

// The process that made a temporary of that target, from its name
// "<target>.part-<process>-<n>"; 0 when the name is no temporary of ours.
DWORD TemporaryOwner(const std::string& entry, const std::string& targetName) {
  const std::string prefix = TemporaryPrefix(targetName);
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* p = entry.c_str() + prefix.size();
  unsigned long long owner = 0;
  for (; *p >= '0' && *p <= '9' && owner <= UINT32_MAX; ++p) owner = owner * 10 + (*p - '0');
  if (*p != '-' || owner == 0 || owner > UINT32_MAX) return 0;
  const char* counter = ++p;
  while (*p >= '0' && *p <= '9') ++p;
  return *p == '\0' && p != counter ? DWORD(owner) : 0;
}

bool ProcessIsGone(DWORD process) {
  HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool gone = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
  ::CloseHandle(handle);
  return gone;
}

void RemoveAbandonedTemporariesIn(const std::string& folderPath,
                                  const std::vector<std::string>& targetNames) {
  std::unordered_map<std::string, const std::string*> byPrefix;
  for (const std::string& name : targetNames) byPrefix.emplace(TemporaryPrefix(name), &name);
  const std::wstring folder = SystemPath(folderPath);
  if (folder.empty()) return;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW((folder + L"\\*.part-*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  const DWORD self = ::GetCurrentProcessId();
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const std::string entryName = Narrow(found.cFileName);
    const std::size_t part = entryName.rfind(".part-");
    if (part == std::string::npos) continue;
    const auto target = byPrefix.find(entryName.substr(0, part + 6));
    if (target == byPrefix.end()) continue;
    const DWORD owner = TemporaryOwner(entryName, *target->second);
    if (owner == 0 || owner == self || !ProcessIsGone(owner)) continue;
    ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Ctrl+C, Ctrl+Break and closing the console end the process with the exit
// status a POSIX shell would report for SIGINT, SIGBREAK and SIGHUP. The
// temporaries are opened sharing deletion, so they can go while open.
BOOL WINAPI RemoveTemporariesAndExit(DWORD event) {
  for (auto& slot : liveTemporaries) {
    if (const char* path = slot.load()) ::DeleteFileW(SystemPath(path).c_str());
  }
  const UINT status = event == CTRL_C_EVENT ? 130 : event == CTRL_BREAK_EVENT ? 149 : 129;
  ::ExitProcess(status);
}

// Gives the new file the attributes of the file it replaces (a hidden
// library stays hidden); read-only is refused before a replacement starts.
void TakeOverAttributes(const std::string& temporary, const std::string& target) {
  const std::optional<int> attributes = ReadAttributes(target);
  if (attributes && *attributes != 0) WriteAttributes(temporary, *attributes);
}

// Libraries loaded from an image in memory: each lives in a file of its own
// in a private folder, removed when the library is closed or, after a crash,
// by the next process that loads one.
struct ImageFile {
  std::wstring folder;
  std::wstring file;
};
std::mutex imagesLock;
std::unordered_map<LibraryHandle, ImageFile>& ImageFiles() {
  static std::unordered_map<LibraryHandle, ImageFile> files;
  return files;
}

std::wstring ImagesRoot() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring root(temp, length);
  if (root.back() != L'\\') root += L'\\';
  root += L"Quorvane";
  ::CreateDirectoryW(root.c_str(), nullptr);
  return root;
}

void RemoveImageFolder(const ImageFile& image) {
  ::DeleteFileW(image.file.c_str());
  ::RemoveDirectoryW(image.folder.c_str());
}

// Removes the library folders ("<process>-<n>") of processes no longer running.
void RemoveAbandonedImages(const std::wstring& root) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW((root + L"\\*-*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    wchar_t* end = nullptr;
    const unsigned long owner = std::wcstoul(found.cFileName, &end, 10);
    if (owner == 0 || end == nullptr || *end != L'-' || owner == ::GetCurrentProcessId() ||
        !ProcessIsGone(DWORD(owner))) {
      continue;
    }
    const std::wstring folder = root + L"\\" + found.cFileName;
    WIN32_FIND_DATAW inner{};
    HANDLE files = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &inner,
                                      FindExSearchNameMatch, nullptr, 0);
    if (files != INVALID_HANDLE_VALUE) {
      do {
        if (!(inner.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          ::DeleteFileW((folder + L"\\" + inner.cFileName).c_str());
      } while (::FindNextFileW(files, &inner));
      ::FindClose(files);
    }
    ::RemoveDirectoryW(folder.c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

bool WriteAll(HANDLE file, ByteView bytes, DWORD* error) {
  while (!bytes.empty()) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      *error = ::GetLastError();
      return false;
    }
    if (written == 0) {
      *error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

}  // namespace

bool FileDescriptor::Close() {
  if (handle_ < 0) return true;
  return ::CloseHandle(AsHandle(std::exchange(handle_, -1))) != 0;
}

EntryType TypeOf(const std::string& hostPath) {
  if (hostPath.empty()) return EntryType::Missing;
  const FileDescriptor file = OpenForQuery(hostPath, true);
  if (file.IsOpen()) return TypeOfHandle(file);
  // A dangling link is still a directory entry of that name.
  return OpenForQuery(hostPath, false).IsOpen() ? EntryType::Other : EntryType::Missing;
}

EntryType TypeOfEntry(const std::string& hostPath) {
  if (hostPath.empty()) return EntryType::Missing;
  return TypeOfHandle(OpenForQuery(hostPath, false));
}

bool IsDanglingLink(const std::string& hostPath) {
  return TypeOfEntry(hostPath) == EntryType::Other && OpenForQuery(hostPath, false).IsOpen() &&
         !OpenForQuery(hostPath, true).IsOpen();
}

std::optional<FileIdentity> IdentityOf(const std::string& hostPath) {
  if (hostPath.empty()) return std::nullopt;
  const FileDescriptor file = OpenForQuery(hostPath, true);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.IsOpen() || !::GetFileInformationByHandle(AsHandle(file.Get()), &info))
    return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::string CanonicalEntryPath(const std::string& hostPath) {
  const std::string name = FileName(hostPath);
  if (name.empty() || name == "." || name == "..") return hostPath;
  const FileDescriptor folder = OpenForQuery(ParentFolder(hostPath), true);
  if (!folder.IsOpen()) return hostPath;
  wchar_t buffer[32768];
  const DWORD length = ::GetFinalPathNameByHandleW(AsHandle(folder.Get()), buffer,
                                                   DWORD(std::size(buffer)), 0);
  if (length == 0 || length >= std::size(buffer)) return hostPath;
  std::wstring final(buffer, length);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
  std::string path = WithSlashes(Narrow(final));
  if (path.back() != '/') path += '/';
  return path + name;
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
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return false;
  if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  return TypeOf(hostPath) == EntryType::Directory;
}

ByteBuffer ReadFile(const std::string& hostPath) {
  ReadOnlyFile file;
  if (!file.Open(hostPath) || file.Size() == 0) return {};
  ByteBuffer bytes;
  try {
    bytes.resize(static_cast<std::size_t>(file.Size()));
  } catch (const std::bad_alloc&) {
    return {};
  }
  // A file that shrank meanwhile keeps what arrived.
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

bool ReadOnlyFile::Open(const std::string& hostPath) {
  file_.Close();
  size_ = 0;
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return false;
  file_.Reset(FromHandle(::CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  LARGE_INTEGER size{};
  // Only files on a disk: a pipe, console or device could block or never end.
  if (!file_.IsOpen() || TypeOfHandle(file_) != EntryType::File ||
      !::GetFileSizeEx(AsHandle(file_.Get()), &size) || size.QuadPart < 0) {
    file_.Close();
    return false;
  }
  size_ = std::uint64_t(size.QuadPart);
  return true;
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) {
  if (!file_.IsOpen()) return 0;
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  while (done < count && offset + done < std::uint64_t(LLONG_MAX)) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + done;
    at.Offset = DWORD(position);
    at.OffsetHigh = DWORD(position >> 32);
    DWORD got = 0;
    const DWORD chunk = DWORD(std::min<std::size_t>(count - done, 1u << 30));
    if (!::ReadFile(AsHandle(file_.Get()), bytes + done, chunk, &got, &at) || got == 0) break;
    done += got;
  }
  return done;
}

std::optional<int> ReadAttributes(const std::string& hostPath) {
  const std::wstring path = SystemPath(hostPath);
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES
                                        : ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return int(attributes & kKnownAttributes);
}

bool IsReadOnly(const std::string& hostPath) {
  const std::optional<int> flags = ReadAttributes(hostPath);
  return flags && (*flags & FILE_ATTRIBUTE_READONLY) != 0;
}

bool WriteAttributes(const std::string& hostPath, int flags) {
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return false;
  const DWORD attributes = DWORD(flags & kKnownAttributes);
  return ::SetFileAttributesW(path.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
}

ReplacingFile::~ReplacingFile() { Discard(); }

WriteError ReplacingFile::Open(const std::string& hostPath, LinkHandling links) {
  Discard();
  error_ = WriteError::None;
  if (hostPath.empty()) return error_ = WriteError::EmptyPath;
  const std::string target = links == LinkHandling::Follow ? FollowLink(hostPath) : hostPath;
  const std::string parent = ParentFolder(target);
  if (TypeOf(parent) != EntryType::Directory) {
    // A drive that is not there is said as such, not as a missing folder.
    const bool driveMissing = parent.size() >= 2 && parent[1] == ':' &&
                              TypeOf(parent.substr(0, 2)) != EntryType::Directory;
    return error_ = driveMissing ? WriteError::NoDrive : WriteError::NoFolder;
  }
  if (Widen(FileName(target)).size() > LongestName(parent)) return error_ = WriteError::NameTooLong;
  const EntryType existing = links == LinkHandling::Follow ? TypeOf(target) : TypeOfEntry(target);
  if (existing == EntryType::Directory) return error_ = WriteError::NotAFile;
  if (existing == EntryType::Other && links == LinkHandling::Follow) {
    return error_ = IsDanglingLink(target) ? WriteError::DanglingLink : WriteError::NotAFile;
  }
  if (existing == EntryType::File && IsReadOnly(target)) return error_ = WriteError::ReadOnlyTarget;
  if (sweepsFolder_) RemoveAbandonedTemporariesIn(parent, {FileName(target)});

  static std::atomic<unsigned> counter{0};
  const std::string prefix = parent + (parent.back() == '/' || parent.back() == '\\' ? "" : "/") +
                             TemporaryPrefix(FileName(target)) +
                             std::to_string(::GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary_ = prefix + std::to_string(counter.fetch_add(1));
    TrackTemporary(temporary_.c_str());
    const std::wstring path = SystemPath(temporary_);
    HANDLE handle = path.empty() ? INVALID_HANDLE_VALUE
                                 : ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                                 nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD openError = path.empty() ? ERROR_INVALID_NAME : ::GetLastError();
      UntrackTemporary(temporary_.c_str());
      temporary_.clear();
      if (openError == ERROR_FILE_EXISTS || openError == ERROR_ALREADY_EXISTS) continue;
      const WriteError reason = ErrorFromCode(openError);
      return error_ = reason == WriteError::IoError ? WriteError::OpenFailed : reason;
    }
    file_.Reset(FromHandle(handle));
    target_ = target;
    return error_;
  }
  return error_ = WriteError::OpenFailed;
}

WriteError ReplacingFile::Write(ByteView bytes) {
  if (!file_.IsOpen() && error_ == WriteError::None) error_ = WriteError::IoError;
  DWORD code = 0;
  if (error_ == WriteError::None && !WriteAll(AsHandle(file_.Get()), bytes, &code))
    error_ = ErrorFromCode(code);
  if (error_ != WriteError::None) Discard();
  return error_;
}

WriteError ReplacingFile::Commit() {
  if (!file_.IsOpen() && error_ == WriteError::None) error_ = WriteError::IoError;
  if (error_ != WriteError::None) {
    Discard();
    return error_;
  }
  // The bytes reach the disk before the move puts them in the old file's
  // place, so a crash leaves either the old file or the whole new one.
  if (!::FlushFileBuffers(AsHandle(file_.Get()))) error_ = ErrorFromCode(::GetLastError());
  return CloseAndRename();
}

WriteError ReplacingFile::CloseAndRename() {
  if (!file_.Close() && error_ == WriteError::None) error_ = ErrorFromCode(::GetLastError());
  if (error_ == WriteError::None) {
    TakeOverAttributes(temporary_, target_);
    // Write-through: the move itself is on the disk when the call returns.
    if (!::MoveFileExW(SystemPath(temporary_).c_str(), SystemPath(target_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      error_ = ErrorFromCode(::GetLastError());
    }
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
    ::DeleteFileW(SystemPath(temporary_).c_str());
    UntrackTemporary(temporary_.c_str());
  }
  temporary_.clear();
}

std::vector<WriteError> ReplacingFileGroup::Commit() {
  // Windows flushes a file at a time; every file is flushed before any is
  // moved into place, as a single replacement does.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    ReplacingFile* file = files_[i].get();
    if (file != nullptr && !::FlushFileBuffers(AsHandle(file->file_.Get())))
      file->error_ = ErrorFromCode(::GetLastError());
  }
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i] != nullptr) results_[i] = files_[i]->CloseAndRename();
  }
  files_.clear();
  return std::exchange(results_, {});
}

void RemoveTemporariesWhenStopped() { ::SetConsoleCtrlHandler(RemoveTemporariesAndExit, TRUE); }

// Windows has no file size limit signal: a write past a limit fails.
void SurviveFileSizeLimit() {}

std::string ExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return ".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  if (path.rfind(L"\\\\?\\", 0) == 0) path = path.substr(4);
  const std::string full = WithSlashes(Narrow(path));
  const auto slash = full.find_last_of('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

bool SetCurrentDirectory(const std::string& hostPath) {
  const std::wstring path = Widen(hostPath.empty() ? std::string("/") : hostPath);
  return !path.empty() && ::SetCurrentDirectoryW(path.c_str());
}

LibraryHandle OpenLibrary(const std::string& pathOrName) {
  if (pathOrName.empty()) return nullptr;
  std::wstring name = Widen(pathOrName);
  if (name.empty()) return nullptr;
  std::replace(name.begin(), name.end(), L'/', L'\\');
  // A bare name is looked for in the program's folder and the system's,
  // never in the current folder; a path is loaded from where it says, its
  // own dependencies looked for beside it first.
  const bool bare = name.find(L'\\') == std::wstring::npos;
  const DWORD flags = bare ? LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                           : LOAD_WITH_ALTERED_SEARCH_PATH;
  // A file that is no loadable library fails cleanly, with no dialog.
  const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = ::LoadLibraryExW(name.c_str(), nullptr, flags);
  ::SetErrorMode(previous);
  return reinterpret_cast<LibraryHandle>(module);
}

void* FindSymbol(LibraryHandle library, const std::string& name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<void*>(
      ::GetProcAddress(reinterpret_cast<HMODULE>(library), name.c_str()));
}

void CloseLibrary(LibraryHandle library) {
  if (library == nullptr) return;
  ::FreeLibrary(reinterpret_cast<HMODULE>(library));
  std::lock_guard<std::mutex> hold(imagesLock);
  const auto image = ImageFiles().find(library);
  if (image == ImageFiles().end()) return;
  RemoveImageFolder(image->second);
  ImageFiles().erase(image);
}

// Windows loads a DLL only from a file: the image goes to a private folder of
// this process under the user's temporary folder, created afresh (never one
// that already exists, so nobody else's file is loaded), and is removed when
// the library is closed.
LibraryHandle OpenLibraryImage(ByteView image, const std::string& name) {
  const std::wstring root = ImagesRoot();
  if (root.empty()) return nullptr;
  RemoveAbandonedImages(root);
  static std::atomic<unsigned> counter{0};
  ImageFile file;
  for (int attempt = 0; attempt < 16 && file.folder.empty(); ++attempt) {
    std::wstring folder = root + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                          std::to_wstring(counter.fetch_add(1));
    if (::CreateDirectoryW(folder.c_str(), nullptr)) file.folder = std::move(folder);
  }
  std::wstring fileName = Widen(FileName(name));
  if (file.folder.empty() || fileName.empty()) return nullptr;
  file.file = file.folder + L"\\" + fileName;
  HANDLE handle = ::CreateFileW(file.file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD code = 0;
  const bool written = handle != INVALID_HANDLE_VALUE && WriteAll(handle, image, &code);
  if (handle != INVALID_HANDLE_VALUE && !::CloseHandle(handle)) code = ::GetLastError();
  LibraryHandle library = written && code == 0 ? OpenLibrary(Narrow(file.file)) : nullptr;
  if (library == nullptr) {
    RemoveImageFolder(file);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(imagesLock);
  ImageFiles().emplace(library, std::move(file));
  return library;
}

// Only advice on Linux; Windows commits pages as they are first touched.
void PopulateFreshBlock(void*, std::size_t) {}

WriteError WriteStandardOutput(ByteView bytes) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return WriteError::BrokenPipe;
  DWORD code = 0;
  return WriteAll(out, bytes, &code) ? WriteError::None : ErrorFromCode(code);
}

std::string PathOfFileUrl(std::string urlPath) {
  if (urlPath.size() >= 3 && urlPath[0] == '/' && urlPath[2] == ':' &&
      std::isalpha(static_cast<unsigned char>(urlPath[1]))) {
    urlPath.erase(0, 1);
  }
  return urlPath;
}

std::optional<std::string> Environment(const char* name) {
  const std::wstring wideName = Widen(name);
  const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size <= 1) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return Narrow(value);
}

}  // namespace qv::platform
