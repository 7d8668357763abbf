// Files written together through the replacing writer: put in place only on
// commit, each failing on its own, and no temporary left when the group is
// dropped or a stop signal ends the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ResultChecks.h"
#include "TempDrives.h"
#include "runtime/HostPathFiles.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::ErrorsOf;
using test::Failed;
using test::kDone;
using test::TempDrives;

ByteView View(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The replacing writer's temporaries anywhere under the folder.
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().find(".part-") != std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

TEST(HostPathFileGroup, FilesArePutInPlaceOnlyOnCommit) {
  TempDrives drives;
  const std::string root = drives.Root();
  fs::create_directories(root + "/sub");
  TempDrives::WriteHostFile(root + "/c", "old");
  HostPathFileGroup group;
  EXPECT_EQ(ErrorOf(group.Add(HostPath(root + "/a"), {View("first")})), kDone);
  EXPECT_EQ(ErrorOf(group.Add(HostPath(root + "/sub/b"), {View("sec"), View("ond")})), kDone);
  EXPECT_EQ(ErrorOf(group.Add(HostPath(root + "/c"), {View("third")})), kDone);
  EXPECT_EQ(group.Size(), 3u);
  // Written, not yet in place: a crash now leaves the targets as they were.
  EXPECT_FALSE(fs::exists(root + "/a"));
  EXPECT_EQ(TempDrives::ReadHostFile(root + "/c"), "old");
  EXPECT_EQ(Temporaries(root).size(), 3u);

  EXPECT_EQ(ErrorsOf(group.Commit()), std::vector<std::optional<RuntimeError>>(3, kDone));
  EXPECT_EQ(TempDrives::ReadHostFile(root + "/a"), "first");
  EXPECT_EQ(TempDrives::ReadHostFile(root + "/sub/b"), "second");
  EXPECT_EQ(TempDrives::ReadHostFile(root + "/c"), "third");
  EXPECT_TRUE(Temporaries(root).empty());
  EXPECT_EQ(group.Size(), 0u);
  EXPECT_TRUE(group.Commit().empty());  // the group starts again empty
}

// A file that cannot be written, flushed or renamed fails alone: the files
// before and after it in the group are put in place.
TEST(HostPathFileGroup, EachFailureFailsExactlyItsFile) {
  platform::SurviveFileSizeLimit();  // past the limit a write fails instead of ending the test
  struct Case {
    const char* name;
    std::string middle;  // relative to the root
    std::size_t size;    // of the middle file
    rlim_t limit;        // a file size limit while adding; 0: none
    std::function<void(const std::string&)> beforeCommit;  // given the root
    std::optional<RuntimeError> expected;
  };
  const Case cases[] = {
      {"past the file size limit", "b", 100000, 4096, {}, Failed(OsError::FileTooLarge)},
      {"a folder put at the name before the rename", "b", 10, 0,
       [](const std::string& root) { fs::create_directories(root + "/b"); },
       Failed(OsError::NotAFile)},
      {"its folder removed before the rename", "sub/b", 10, 0,
       [](const std::string& root) { fs::remove_all(root + "/sub"); },
       Failed(OsError::NoFolder)},
      {"no such folder", "no/b", 10, 0, {}, Failed(OsError::NoFolder)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDrives drives;
    const std::string root = drives.Root();
    fs::create_directories(root + "/sub");
    TempDrives::WriteHostFile(root + "/c", "old");
    HostPathFileGroup group;
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    if (c.limit != 0) {
      const rlimit limit{c.limit, unlimited.rlim_max};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    group.Add(HostPath(root + "/a"), {View("first")});
    group.Add(HostPath(root + "/" + c.middle), {View(std::string(c.size, 'x'))});
    group.Add(HostPath(root + "/c"), {View("third")});
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    if (c.beforeCommit) c.beforeCommit(root);
    EXPECT_EQ(ErrorsOf(group.Commit()),
              (std::vector<std::optional<RuntimeError>>{kDone, c.expected, kDone}));
    EXPECT_EQ(TempDrives::ReadHostFile(root + "/a"), "first");
    EXPECT_EQ(TempDrives::ReadHostFile(root + "/c"), "third");
    EXPECT_FALSE(fs::is_regular_file(root + "/" + c.middle));
    EXPECT_TRUE(Temporaries(root).empty());
  }
}

TEST(HostPathFileGroup, AGroupDroppedBeforeItsCommitLeavesTheTargetsAsTheyWere) {
  TempDrives drives;
  const std::string root = drives.Root();
  TempDrives::WriteHostFile(root + "/b", "old");
  {
    HostPathFileGroup group;
    group.Add(HostPath(root + "/a"), {View("new")});
    group.Add(HostPath(root + "/b"), {View("new")});
  }
  EXPECT_FALSE(fs::exists(root + "/a"));
  EXPECT_EQ(TempDrives::ReadHostFile(root + "/b"), "old");
  EXPECT_TRUE(Temporaries(root).empty());
}

// A stop signal while files are being written: their temporaries go, the
// targets stay as they were, and the status is 128 + the signal.
TEST(HostPathFileGroup, AStopSignalRemovesTheTemporariesOfWritesInProgress) {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(stop));
    TempDrives drives;
    const std::string root = drives.Root();
    TempDrives::WriteHostFile(root + "/a", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RemoveTemporariesWhenStopped();
      platform::ReplacingFile single;
      single.Open(root + "/a");
      single.Write(View("new"));
      HostPathFileGroup group;
      group.Add(HostPath(root + "/b"), {View("new")});
      group.Add(HostPath(root + "/c"), {View("new")});
      ::raise(stop);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + stop);
    EXPECT_EQ(TempDrives::ReadHostFile(root + "/a"), "old");
    EXPECT_FALSE(fs::exists(root + "/b"));
    EXPECT_TRUE(Temporaries(root).empty());
  }
}

// Adding a file does not read its folder for what a stopped writer left: in
// a batch's folder of thousands of outputs that read, file after file, would
// grow with every row. The caller's one sweep removes such leftovers.
TEST(HostPathFileGroup, AddingLeavesOldTemporariesToTheCallersSweep) {
  TempDrives drives;
  const std::string root = drives.Root();
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);  // its id now names no process
  const std::string stale = root + "/a.part-" + std::to_string(gone) + "-0";
  TempDrives::WriteHostFile(stale, "left by a killed writer");

  HostPathFileGroup group;
  EXPECT_EQ(ErrorOf(group.Add(HostPath(root + "/a"), {View("new")})), kDone);
  EXPECT_EQ(ErrorsOf(group.Commit()), std::vector<std::optional<RuntimeError>>(1, kDone));
  EXPECT_EQ(TempDrives::ReadHostFile(root + "/a"), "new");
  EXPECT_TRUE(fs::exists(stale));

  platform::RemoveAbandonedTemporaries(root, {"a"});
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(Temporaries(root).empty());
}

}  // namespace
}  // namespace qv
