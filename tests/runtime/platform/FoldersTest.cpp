// Making folders: what the batch's output folder and a drive's folder are made by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "runtime/platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using qv::OsError;

// Why it failed; nothing when it did not.
std::optional<OsError> Why(const qv::OsResult<>& result) {
  return result ? std::nullopt : std::optional(result.error());
}

TEST(Folders, MakesAFolderAndItsParentsOrSaysWhatIsInTheWay) {
  qv::test::TempFolder temp("qv-folders");
  const fs::path root = temp.Path();
  std::ofstream(root / "file") << "x";
  fs::create_directory_symlink(root / "nowhere", root / "dangling");
  struct Case {
    std::string path;
    std::optional<OsError> why;
  } cases[] = {
      {(root / "a" / "b" / "c").string(), std::nullopt},
      {(root / "a" / "b").string(), std::nullopt},       // already there
      {(root / "d" / "e" / "").string(), std::nullopt},  // a trailing separator
      {"", OsError::EmptyPath},
      {(root / "file").string(), OsError::NotAFile},
      {(root / "file" / "below").string(), OsError::NotAFile},
      {(root / "dangling" / "below").string(), OsError::NotAFile},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Why(qv::platform::MakeFolders(c.path)), c.why) << c.path;
    EXPECT_EQ(fs::is_directory(c.path), !c.why) << c.path;
  }
  EXPECT_FALSE(fs::exists(root / "nowhere"));  // a link to nothing is not followed to make it
}

}  // namespace
