/*
 * Linux side: paths pass through as raw bytes, and the links and FIFOs are made with POSIX calls.
 */
#include "HostFileNames.h"

#include <sys/stat.h>

namespace qv::test {

std::string UnusualFileName() { return "gr\xfc\xdf-\xff.bmp"; }

std::filesystem::path FsPath(const std::string& hostPath) { return hostPath; }

void MakeSecondName(const std::filesystem::path& target, const std::filesystem::path& name) {
  std::filesystem::create_symlink(target, name);
}

std::vector<TrickyName> TrickyFileNames() {
  // In each shown text, a newline or a byte that is not UTF-8 becomes one U+FFFD, so the two such
  // bytes in the last name give two.
  return {{"a\\b.jpg", "a\\b.jpg"},
          {"c:\\1.jpg", "c:\\1.jpg"},
          {"-dash.jpg", "-dash.jpg"},
          {" two  spaces .jpg", " two  spaces .jpg"},
          {"line\nbreak.jpg", "line\uFFFDbreak.jpg"},
          {"latin1 \xe9t\xe9.jpg", "latin1 \uFFFDt\uFFFD.jpg"}};
}

bool MakeNameThatIsNoFile(const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

bool MakeDanglingLink(const std::string& path) {
  // create_symlink throws on failure, so this either returns true or throws.
  std::filesystem::create_symlink("nowhere", path);
  return true;
}

}  // namespace qv::test
