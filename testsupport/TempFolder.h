#pragma once
// A fresh folder under the system's temporary folder, removed with all it
// holds, whatever a test did to its permissions, when the object goes.
#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "qv-test") {
#ifdef _WIN32
    // No mkdtemp: a fresh name tried until one is new ('/' between names).
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0; path_.empty() && attempt < 1000; ++attempt) {
      const std::filesystem::path folder =
          base / (prefix + "-" + std::to_string(::_getpid()) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(folder)) path_ = folder.generic_string();
    }
    if (path_.empty()) throw std::runtime_error("no temporary folder");
#else
    std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
#endif
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The names of the entries directly in the folder, in no set order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string path_;
};

}  // namespace qv::test
