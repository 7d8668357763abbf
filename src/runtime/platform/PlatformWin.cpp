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
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/platform/Platform.h"
#include "runtime/platform/SystemParts.h"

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

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The error a system error code stands for.
OsError ErrorFromCode(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded: return OsError::DiskFull;
    case ERROR_FILE_TOO_LARGE: return OsError::FileTooLarge;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return OsError::PermissionDenied;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return OsError::NameTooLong;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return OsError::NoFolder;
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH: return OsError::NoDrive;
    case ERROR_DIRECTORY: return OsError::NotAFile;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return OsError::BrokenPipe;
    default: return OsError::IoError;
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

// The path the system resolves the entry to, links followed, with '/'
// between names; nothing when it cannot be opened.
std::optional<std::string> FinalPath(const std::string& hostPath) {
  const FileDescriptor file = OpenForQuery(hostPath, true);
  if (!file.IsOpen()) return std::nullopt;
  wchar_t buffer[32768];
  const DWORD length = ::GetFinalPathNameByHandleW(AsHandle(file.Get()), buffer,
                                                   DWORD(std::size(buffer)), 0);
  if (length == 0 || length >= std::size(buffer)) return std::nullopt;
  std::wstring final(buffer, length);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
  return WithSlashes(Narrow(final));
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
  const OsResult<int> attributes = ReadAttributes(target);
  if (attributes && *attributes != 0) (void)WriteAttributes(temporary, *attributes);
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
    const std::uint64_t owner = OwnerOfName(Narrow(found.cFileName));
    if (owner == 0 || owner == CurrentProcess() || !ProcessIsGone(owner)) {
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

OsResult<> Failed() { return Unexpected(ErrorFromCode(::GetLastError())); }

OsResult<> WriteAllTo(HANDLE file, ByteView bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return Failed();
    if (written == 0) return Unexpected(OsError::IoError);
    bytes = bytes.subspan(written);
  }
  return {};
}

}  // namespace

const char* const kSeparators = "/\\";

std::string NameCutTo(const std::string& name, std::size_t units) {
  std::wstring wide = Widen(name);
  if (wide.size() <= units) return name;
  if (units > 0 && IS_HIGH_SURROGATE(wide[units - 1])) --units;
  wide.resize(units);
  return Narrow(wide);
}

std::uint64_t CurrentProcess() { return ::GetCurrentProcessId(); }

bool ProcessIsGone(std::uint64_t process) {
  if (process == 0 || process > UINT32_MAX) return false;
  HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process));
  if (handle == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool gone = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
  ::CloseHandle(handle);
  return gone;
}

void RemoveFilesIn(const std::string& folderPath,
                   const std::function<bool(const std::string&)>& remove) {
  const std::wstring folder = SystemPath(folderPath);
  if (folder.empty()) return;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (remove(Narrow(found.cFileName))) ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

OsResult<> MakeFolder(const std::string& hostPath) {
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return Unexpected(OsError::NoFolder);
  if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    return Failed();
  return {};
}

std::string FollowLink(const std::string& path) {
  if (TypeOfEntry(path) != EntryType::Other) return path;
  return FinalPath(path).value_or(path);
}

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

std::size_t NameLength(const std::string& name) { return Widen(name).size(); }

// A drive that is not there is said as such, not as a missing folder.
OsError WhyNoFolder(const std::string& folder) {
  const bool driveMissing = folder.size() >= 2 && folder[1] == ':' &&
                            TypeOf(folder.substr(0, 2)) != EntryType::Directory;
  return driveMissing ? OsError::NoDrive : OsError::NoFolder;
}

OsResult<> FileDescriptor::Close() {
  if (handle_ < 0) return {};
  if (!::CloseHandle(AsHandle(std::exchange(handle_, -1)))) return Failed();
  return {};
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
  const std::optional<std::string> folder = FinalPath(ParentFolder(hostPath));
  return folder ? JoinName(*folder, name) : hostPath;
}

OsResult<> ReadOnlyFile::Open(const std::string& hostPath) {
  (void)file_.Close();
  size_ = 0;
  if (hostPath.empty()) return Unexpected(OsError::EmptyPath);
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return Unexpected(OsError::Missing);
  file_.Reset(FromHandle(::CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file_.IsOpen()) {
    const DWORD code = ::GetLastError();
    return Unexpected(code == ERROR_FILE_NOT_FOUND ? OsError::Missing : ErrorFromCode(code));
  }
  LARGE_INTEGER size{};
  // Only files on a disk: a pipe, console or device could block or never end.
  if (TypeOfHandle(file_) != EntryType::File || !::GetFileSizeEx(AsHandle(file_.Get()), &size) ||
      size.QuadPart < 0) {
    (void)file_.Close();
    return Unexpected(OsError::NotAFile);
  }
  size_ = std::uint64_t(size.QuadPart);
  return {};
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

OsResult<int> ReadAttributes(const std::string& hostPath) {
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return Unexpected(OsError::Missing);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = ::GetLastError();
    return Unexpected(code == ERROR_FILE_NOT_FOUND ? OsError::Missing : ErrorFromCode(code));
  }
  return int(attributes & kKnownAttributes);
}

bool IsReadOnly(const std::string& hostPath) {
  const OsResult<int> flags = ReadAttributes(hostPath);
  return flags && (*flags & FILE_ATTRIBUTE_READONLY) != 0;
}

OsResult<> WriteAttributes(const std::string& hostPath, int flags) {
  const std::wstring path = SystemPath(hostPath);
  if (path.empty()) return Unexpected(OsError::Missing);
  const DWORD attributes = DWORD(flags & kKnownAttributes);
  if (!::SetFileAttributesW(path.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL))
    return Failed();
  return {};
}

OsResult<bool> ReplacingFile::CreateTemporary() {
  const std::wstring path = SystemPath(temporary_);
  if (path.empty()) return Unexpected(OsError::NoFolder);
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return false;
    return Unexpected(ErrorFromCode(code));
  }
  file_.Reset(FromHandle(handle));
  return true;
}

OsResult<> WriteAll(const FileDescriptor& file, ByteView bytes) {
  return WriteAllTo(AsHandle(file.Get()), bytes);
}

OsResult<> FlushToDisk(const FileDescriptor& file) {
  if (!::FlushFileBuffers(AsHandle(file.Get()))) return Failed();
  return {};
}

OsResult<> PutInPlace(const std::string& temporary, const std::string& target) {
  TakeOverAttributes(temporary, target);
  // Write-through: the move itself is on the disk when the call returns.
  if (!::MoveFileExW(SystemPath(temporary).c_str(), SystemPath(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed();
  }
  return {};
}

// The move into place was written through: nothing is left to sync.
void SyncFolder(const std::string&) {}

void RemoveFile(const std::string& path) { ::DeleteFileW(SystemPath(path).c_str()); }

std::vector<OsResult<>> ReplacingFileGroup::Commit() {
  // Windows flushes a file at a time; every file is flushed before any is
  // moved into place, as a single replacement does.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    ReplacingFile* file = files_[i].get();
    if (file == nullptr) continue;
    if (auto flushed = FlushToDisk(file->file_); !flushed) file->state_ = flushed;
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

OsResult<> SetCurrentDirectory(const std::string& hostPath) {
  const std::wstring path = Widen(hostPath.empty() ? std::string("/") : hostPath);
  if (path.empty()) return Unexpected(OsError::NoFolder);
  if (!::SetCurrentDirectoryW(path.c_str())) return Failed();
  return {};
}

OsResult<LibraryHandle> OpenLibrary(const std::string& pathOrName) {
  if (pathOrName.empty()) return Unexpected(OsError::EmptyPath);
  std::wstring name = Widen(pathOrName);
  if (name.empty()) return Unexpected(OsError::Missing);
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
  if (module == nullptr) return Unexpected(OsError::OpenFailed);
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
OsResult<LibraryHandle> OpenLibraryImage(ByteView image, const std::string& name) {
  const std::wstring root = ImagesRoot();
  if (root.empty()) return Unexpected(OsError::NoFolder);
  RemoveAbandonedImages(root);
  static std::atomic<unsigned> counter{0};
  ImageFile file;
  for (int attempt = 0; attempt < 16 && file.folder.empty(); ++attempt) {
    std::wstring folder = root + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                          std::to_wstring(counter.fetch_add(1));
    if (::CreateDirectoryW(folder.c_str(), nullptr)) file.folder = std::move(folder);
  }
  std::wstring fileName = Widen(FileName(name));
  if (file.folder.empty()) return Unexpected(OsError::OpenFailed);
  if (fileName.empty()) return Unexpected(OsError::EmptyPath);
  file.file = file.folder + L"\\" + fileName;
  FileDescriptor handle(FromHandle(::CreateFileW(file.file.c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
  OsResult<> written = handle.IsOpen() ? WriteAll(handle, image) : Failed();
  if (written) written = handle.Close();
  OsResult<LibraryHandle> library = Unexpected(OsError::OpenFailed);
  if (written) library = OpenLibrary(Narrow(file.file));
  else library = Unexpected(written.error());
  if (!library) {
    RemoveImageFolder(file);
    return library;
  }
  std::lock_guard<std::mutex> hold(imagesLock);
  ImageFiles().emplace(*library, std::move(file));
  return library;
}

// Only advice on Linux; Windows commits pages as they are first touched.
void PopulateFreshBlock(void*, std::size_t) {}

OsResult<> WriteStandardOutput(ByteView bytes) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return Unexpected(OsError::BrokenPipe);
  return WriteAllTo(out, bytes);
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
