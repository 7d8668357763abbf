// Names and folders, the same on every system but for the separators.
#include <string>

#include "runtime/platform/Platform.h"
#include "runtime/platform/SystemParts.h"

namespace qv::platform {

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // a drive's root, "D:/"
  return path.substr(0, slash);
}

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of(kSeparators) + 1);
}

std::string JoinName(const std::string& folder, const std::string& name) {
  const bool separated = !folder.empty() && std::string(kSeparators).find(folder.back()) != std::string::npos;
  return folder + (separated ? "" : "/") + name;
}

OsResult<> MakeFolders(const std::string& hostPath) {
  if (hostPath.empty()) return Unexpected(OsError::EmptyPath);
  const EntryType type = TypeOf(hostPath);
  if (type == EntryType::Directory) return {};
  if (type != EntryType::Missing) return Unexpected(OsError::NotAFile);
  if (const std::string parent = ParentFolder(hostPath); parent != hostPath) {
    if (auto made = MakeFolders(parent); !made) return made;
  }
  if (auto made = MakeFolder(hostPath); !made) return made;
  if (TypeOf(hostPath) != EntryType::Directory) return Unexpected(OsError::NotAFile);
  return {};
}

}  // namespace qv::platform
