#pragma once
// A temporary folder standing for the drives, through QUORVANE_DRIVES.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "HostFileNames.h"
#include "TempFolder.h"
#include "base/ByteBuffer.h"
#include "runtime/platform/Platform.h"

namespace qv::test {

// File attribute flags the tests record besides the hidden one.
inline constexpr int kAttrReadOnly = 0x01, kAttrArchive = 0x20;
// The attribute set recorded on a host file, as the file writer reads it.
inline std::optional<int> RecordedAttributes(const std::string& hostPath) {
  const OsResult<int> attributes = platform::ReadAttributes(hostPath);
  return attributes ? std::optional<int>(*attributes) : std::nullopt;
}

class TempDrives {
 public:
  TempDrives() : folder_("qv-drives"), root_(folder_.Path()) {
#ifdef _WIN32
    ::_putenv_s("QUORVANE_DRIVES", root_.c_str());
  }
  ~TempDrives() { ::_putenv_s("QUORVANE_DRIVES", ""); }
#else
    ::setenv("QUORVANE_DRIVES", root_.c_str(), 1);
  }
  ~TempDrives() { ::unsetenv("QUORVANE_DRIVES"); }
#endif
  const std::string& Root() const { return root_; }
  std::string Drive(char letter) const { return root_ + "/" + letter; }
  // The host path of a file on a drive, e.g. Host('D', "1.bmp").
  std::string Host(char letter, const std::string& name) const {
    return Drive(letter) + "/" + name;
  }
  // Makes the drive's folder a regular file, so the drive counts as missing.
  void BlockDrive(char letter) const { WriteHostFile(Drive(letter), "not a folder"); }

  static void WriteHostFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(FsPath(path).parent_path());
    std::ofstream(FsPath(path), std::ios::binary) << content;
  }
  static std::string ReadHostFile(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  TempFolder folder_;
  std::string root_;
};

inline ByteView View(const std::string& text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace qv::test
