#pragma once
// File names, paths and second names as each system's files take them: raw
// bytes on Linux, Unicode (held as UTF-8, stored as UTF-16) on Windows.
#include <filesystem>
#include <string>

namespace qv::test {

// A file name beyond plain ASCII that the system's files keep exactly: bytes
// that are not UTF-8 on Linux, letters outside Latin-1 on Windows.
std::string UnusualFileName();

// The std::filesystem path of a host path given in the program's bytes.
std::filesystem::path FsPath(const std::string& hostPath);

// Gives the file `target` the second name `name` in the way the system's
// users meet most: a symbolic link on Linux, a hard link on Windows (where
// making a symbolic link takes a privilege).
void MakeSecondName(const std::filesystem::path& target, const std::filesystem::path& name);

}  // namespace qv::test
