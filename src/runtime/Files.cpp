// Whole-file services over the OS layer, for the program's own paths.
#include "runtime/Files.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include "runtime/HostPathFiles.h"
#include "runtime/detail/DriveFolders.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A drive is recognised only when no folder prefix is set. For example "d:\1.bmp" has a drive,
// while the same DOS text under a run-directory folder is not drive-mapped.
bool HasDrive(const ProgramPath& path) {
  const std::string& dos = path.Dos();
  return path.Folder().empty() && dos.size() >= 2 && IsDriveLetter(dos[0]) && dos[1] == ':';
}

// Only backslashes change: "\pics\a.bmp" becomes "/pics/a.bmp".
std::string WithSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

}  // namespace

// The location is converted to the file system's own bytes with QFile::encodeName. An empty
// location gives no folder.
std::optional<HostPath> PicturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (pictures.isEmpty()) return std::nullopt;
  return HostPath(QFile::encodeName(pictures).toStdString());
}

// Trailing slashes of the variable are trimmed, but a lone "/" is kept. So "/drives//" with 'd'
// gives "/drives/D", and "/" gives "/D". Any non-letter is refused before the environment is read.
std::optional<HostPath> DriveFolder(char letter) {
  if (!IsDriveLetter(letter)) return std::nullopt;
  const std::optional<std::string> root = platform::Environment("QUORVANE_DRIVES");
  if (!root) return detail::SystemDriveFolder(UpperLetter(letter));
  std::string folder = *root;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += '/';
  folder += UpperLetter(letter);
  return HostPath(std::move(folder));
}

// With a folder set, its bytes are joined directly to the slashed DOS part, so that part must
// bring its own leading separator. With QUORVANE_DRIVES=/x, both "d:\1.bmp" and "d:1.bmp" resolve
// to "/x/D/1.bmp", because the missing slash is inserted. "d:" alone gives the drive folder
// itself.
std::optional<HostPath> ResolveHostPath(const ProgramPath& path) {
  if (!path.Folder().empty()) return HostPath(path.Folder().Bytes() + WithSlashes(path.Dos()));
  if (!HasDrive(path)) return HostPath(WithSlashes(path.Dos()));
  std::optional<HostPath> folder = DriveFolder(path.Dos()[0]);
  if (!folder) return std::nullopt;
  std::string rest = WithSlashes(std::string_view(path.Dos()).substr(2));
  if (rest.empty()) return folder;
  if (rest.front() != '/') rest.insert(rest.begin(), '/');
  return HostPath(folder->Bytes() + rest);
}

// The checks run in order: empty path, then an unresolvable drive, then folder creation. Each
// failure returns before any file is opened.
RuntimeResult<> ReplaceWholeFile(const ProgramPath& path, std::initializer_list<ByteView> buffers) {
  if (path.empty()) return Unexpected(RuntimeError(OsError::EmptyPath));
  const std::optional<HostPath> host = ResolveHostPath(path);
  if (!host) return Unexpected(RuntimeError(OsError::NoDrive));
  // Only a write makes the drive's folder; every look-up leaves disks alone.
  if (HasDrive(path) && !platform::MakeFolders(DriveFolder(path.Dos()[0])->Bytes()))
    return Unexpected(RuntimeError(OsError::NoDrive));
  return WriteFileAtHostPath(*host, buffers);
}

bool WriteWholeFile(const ProgramPath& path, std::initializer_list<ByteView> buffers) {
  return ReplaceWholeFile(path, buffers).has_value();
}

// Only a missing entry counts as absent; a folder of that name makes this true.
bool PathExists(const ProgramPath& path) {
  if (path.empty()) return false;
  const std::optional<HostPath> host = ResolveHostPath(path);
  return host && platform::TypeOf(host->Bytes()) != platform::EntryType::Missing;
}

// A missing entry is refused before any write. Bits outside the mask are dropped, so 0x12 writes
// only hidden (0x02).
bool SetFileAttributeFlags(const ProgramPath& path, int flags) {
  if (path.empty()) return false;
  const std::optional<HostPath> host = ResolveHostPath(path);
  if (!host || platform::TypeOf(host->Bytes()) == platform::EntryType::Missing) return false;
  constexpr int kKnownAttributes = 0x27;
  return platform::WriteAttributes(host->Bytes(), flags & kKnownAttributes).has_value();
}

}  // namespace qv
