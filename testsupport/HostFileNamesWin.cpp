/*
 * Windows side: paths are taken as UTF-8, and second names are hard links.
 */
#include "HostFileNames.h"

namespace qv::test {

std::string UnusualFileName() { return "gr\xc3\xbc\xc3\x9f-\xe5\x9b\xbe.bmp"; }  // "grüß-图.bmp"

std::filesystem::path FsPath(const std::string& hostPath) {
  // Building the path from a u8string makes std::filesystem read the bytes as UTF-8 rather than in
  // the active code page.
  return std::u8string(hostPath.begin(), hostPath.end());
}

void MakeSecondName(const std::filesystem::path& target, const std::filesystem::path& name) {
  // create_hard_link throws on failure.
  std::filesystem::create_hard_link(target, name);
}

std::vector<TrickyName> TrickyFileNames() {
  return {{"-dash.jpg", "-dash.jpg"},
          {" two  spaces .jpg", " two  spaces .jpg"},
          {"\xe5\x9b\xbe \xc3\xa9.jpg", "\xe5\x9b\xbe \xc3\xa9.jpg"}};  // "图 é.jpg"
}

bool MakeNameThatIsNoFile(const std::string&) { return false; }

bool MakeDanglingLink(const std::string&) { return false; }

}  // namespace qv::test
