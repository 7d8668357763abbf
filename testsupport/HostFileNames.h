#pragma once
// File names, paths and second names as each system's files take them: raw
// bytes on Linux, Unicode (held as UTF-8, stored as UTF-16) on Windows.
#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// A file name beyond plain ASCII that the system's files keep exactly: bytes
// that are not UTF-8 on Linux, letters outside Latin-1 on Windows.
std::string UnusualFileName();

// The std::filesystem path of a host path given in the program's bytes.
std::filesystem::path FsPath(const std::string& hostPath);

// The start of the file URL of an absolute host path: "file://" before a
// Linux path, "file:///" before a Windows one ("C:/...").
inline std::string FileUrlStart(const std::string& path) {
  return path.starts_with('/') ? "file://" : "file:///";
}

// File names a careless reader would split, map or strip, each with its text
// as a screen reader gets it: on Linux a backslash, a drive's colon, a
// leading dash, spaces, a newline and bytes that are not UTF-8; on Windows,
// where the first two and the last two cannot be in a name, the dash, the
// spaces and letters beyond Latin-1.
struct TrickyName {
  std::string name;
  std::string shown;
};
std::vector<TrickyName> TrickyFileNames();

// Gives the file `target` the second name `name` in the way the system's
// users meet most: a symbolic link on Linux, a hard link on Windows (where
// making a symbolic link takes a privilege).
void MakeSecondName(const std::filesystem::path& target, const std::filesystem::path& name);

// Makes `path` a name that exists and that a file dialog confirms, but that
// is no file to read: a FIFO on Linux. False where the system has none (on
// Windows the dialog opens a folder instead of confirming it).
bool MakeNameThatIsNoFile(const std::string& path);

// Makes `path` a symbolic link that leads nowhere. False where users meet
// none (on Windows making one takes a privilege).
bool MakeDanglingLink(const std::string& path);

}  // namespace qv::test
