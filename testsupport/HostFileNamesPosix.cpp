#include "HostFileNames.h"

namespace qv::test {

std::string UnusualFileName() { return "gr\xfc\xdf-\xff.bmp"; }

std::filesystem::path FsPath(const std::string& hostPath) { return hostPath; }

void MakeSecondName(const std::filesystem::path& target, const std::filesystem::path& name) {
  std::filesystem::create_symlink(target, name);
}

}  // namespace qv::test
