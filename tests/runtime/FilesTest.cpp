// Whole-file services in the program's path form, over a temporary drive map.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ResultChecks.h"
#include "TempDrives.h"
#include "runtime/Files.h"
#include "runtime/Testing.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::Failed;
using test::kDone;
using test::TempDrives;
using test::View;

// Tests the whole-file services in the program's path form: path resolution, PathExists,
// ReplaceWholeFile and WriteWholeFile, attribute flags and the run directory. Paths resolve into
// the drive map of a TempDrives. Most tests use the fixture's map; some make their own or change
// HOME and the drive-map variable directly. Temporaries named <target>.part-<pid>-<n> can lie
// beside a target, so several tests check both the target's contents and that nothing else is left
// in the drive folder.
class FilesTest : public ::testing::Test {
 protected:
  // Entries of a folder other than the given names (leftover temporaries).
  static std::vector<std::string> OtherEntries(const std::string& folder,
                                               std::initializer_list<std::string> expected) {
    // Any name not in the expected list counts as a leftover, such as a temporary that a write
    // failed to remove.
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        others.push_back(name);
      }
    }
    return others;
  }
  TempDrives drives;
};

TEST_F(FilesTest, ResolvesDrivePathsToUpperCaseDriveFolders) {
  struct Case {
    const char* path;
    std::string expected;
  };
  // A drive letter of either case maps to the upper-case drive folder and backslashes become
  // slashes. "d:1.bmp" resolves into the drive's root, a bare "e:" gives the drive folder itself,
  // and paths without a drive only have their separators converted.
  const Case cases[] = {
      {"d:\\1.bmp", drives.Host('D', "1.bmp")},
      {"C:\\1.jpg", drives.Host('C', "1.jpg")},
      {"d:\\sub\\dir\\a.txt", drives.Host('D', "sub/dir/a.txt")},
      {"d:1.bmp", drives.Host('D', "1.bmp")},
      {"e:", drives.Drive('E')},
      {"/opt/q\\SkinH_EL.dll", "/opt/q/SkinH_EL.dll"},
      {"relative\\name.dll", "relative/name.dll"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveHostPath(ProgramPath(c.path)), std::optional<HostPath>(c.expected)) << c.path;
  }
  // The folder a path lies below (the run directory) is kept as the system
  // named it; only the DOS part joined to it is mapped.
  EXPECT_EQ(ResolveHostPath(ProgramPath::Below(HostPath("/opt/a\\b:c"), "") + "\\SkinH_EL.dll"),
            std::optional<HostPath>("/opt/a\\b:c/SkinH_EL.dll"));
  // A look-up creates nothing.
  EXPECT_TRUE(fs::is_empty(drives.Root()));
}

// Look-ups leave the disk alone; the first write makes the drive's folder.
TEST_F(FilesTest, OnlyAWriteCreatesTheDriveFolder) {
  EXPECT_FALSE(PathExists("d:\\1.bmp"));
  EXPECT_FALSE(PathExists("d:"));
  EXPECT_FALSE(SetFileAttributeFlags("d:\\1.bmp", kAttrHidden));
  EXPECT_EQ(DriveFolder('d'), std::optional<HostPath>(drives.Drive('D')));
  // None of these look-ups, nor the failed attribute set, made any folder.
  EXPECT_TRUE(fs::is_empty(drives.Root()));

  EXPECT_EQ(ErrorOf(ReplaceWholeFile("d:\\1.bmp", {View("x")})), kDone);
  EXPECT_TRUE(fs::is_directory(drives.Drive('D')));
  EXPECT_TRUE(PathExists("d:"));
  // The folder is made under the upper-case letter only.
  EXPECT_FALSE(fs::exists(drives.Root() + "/d"));
}

TEST_F(FilesTest, DriveThatIsNotAFolderIsMissing) {
  drives.BlockDrive('D');
  EXPECT_EQ(ErrorOf(ReplaceWholeFile("d:\\1.bmp", {View("x")})), Failed(OsError::NoDrive));
  EXPECT_FALSE(WriteWholeFile("d:\\1.bmp", View("x")));
  EXPECT_FALSE(PathExists("d:\\1.bmp"));
  // '7' is not a drive letter, so no folder is given for it.
  EXPECT_EQ(DriveFolder('7'), std::nullopt);
}

TEST_F(FilesTest, DriveThatCannotBeCreatedIsMissing) {
  // The drives' root lies under a regular file, so no folder can be made.
  TempDrives::WriteHostFile(drives.Root() + "/blocker", "");
  ::setenv("QUORVANE_DRIVES", (drives.Root() + "/blocker/drives").c_str(), 1);
  EXPECT_EQ(ErrorOf(ReplaceWholeFile("c:\\1.jpg", {View("x")})), Failed(OsError::NoDrive));
}

TEST_F(FilesTest, DrivesDefaultToThePicturesFolder) {
  const char* oldHome = std::getenv("HOME");
  // HOME is restored right after the two calls and before any assertion, so a failing ASSERT
  // cannot leave it changed.
  const std::string savedHome = oldHome ? oldHome : "";
  ::unsetenv("QUORVANE_DRIVES");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", drives.Root().c_str(), 1);
  const std::optional<HostPath> folder = DriveFolder('d');
  const RuntimeResult<> written = ReplaceWholeFile("d:\\1.bmp", {View("x")});
  ::setenv("HOME", savedHome.c_str(), 1);
  ASSERT_TRUE(folder);
  // With no drive-map variable and no config home set, drive D defaults to a folder under
  // $HOME/Pictures.
  EXPECT_EQ(folder->Bytes(), drives.Root() + "/Pictures/Quorvane/D");
  EXPECT_TRUE(written);
  EXPECT_TRUE(fs::is_regular_file(folder->Bytes() + "/1.bmp"));
}

TEST_F(FilesTest, WriteThenReadRoundTripsAndReplaces) {
  const std::string first(70000, 'a');
  // The parts are written back to back; the empty one adds nothing, so the file holds "head-"
  // followed by the 70000 bytes.
  ASSERT_EQ(ErrorOf(ReplaceWholeFile("d:\\1.bmp", {View("head-"), ByteView{}, View(first)})),
            kDone);
  EXPECT_EQ(TempDrives::ReadHostFile(drives.Host('D', "1.bmp")), "head-" + first);

  ASSERT_TRUE(WriteWholeFile("d:\\1.bmp", View("short")));
  // The shorter replacement leaves no tail of the earlier 70005 bytes.
  EXPECT_EQ(TempDrives::ReadHostFile(drives.Host('D', "1.bmp")), "short");
  EXPECT_TRUE(OtherEntries(drives.Drive('D'), {"1.bmp"}).empty());
}

TEST_F(FilesTest, EmptyBuffersWriteAnEmptyFile) {
  ASSERT_TRUE(WriteWholeFile("d:\\empty.bin", ByteView{}));
  EXPECT_TRUE(fs::is_regular_file(drives.Host('D', "empty.bin")));
  EXPECT_EQ(fs::file_size(drives.Host('D', "empty.bin")), 0u);
}

TEST_F(FilesTest, RefusedWritesLeaveTheTargetAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const TempDrives& d, const std::string& host)> prepare;
    const char* path;
    std::optional<RuntimeError> reason;
  };
  const Case cases[] = {
      {"empty path", [](const TempDrives&, const std::string&) {}, "",
       Failed(OsError::EmptyPath)},
      {"missing folder", [](const TempDrives&, const std::string&) {}, "d:\\no\\such\\1.bmp",
       Failed(OsError::NoFolder)},
      {"path through a file",
       [](const TempDrives& d, const std::string&) {
         TempDrives::WriteHostFile(d.Host('D', "plain"), "f");
       },
       "d:\\plain\\1.bmp", Failed(OsError::NoFolder)},
      {"folder of that name",
       [](const TempDrives&, const std::string& host) { fs::create_directories(host); },
       "d:\\1.bmp", Failed(OsError::NotAFile)},
      {"write bit off",
       [](const TempDrives&, const std::string& host) {
         TempDrives::WriteHostFile(host, "earlier");
         ::chmod(host.c_str(), 0444);
       },
       "d:\\1.bmp", Failed(OsError::ReadOnlyTarget)},
      {"read-only attribute",
       [](const TempDrives&, const std::string& host) {
         TempDrives::WriteHostFile(host, "earlier");
         ASSERT_TRUE(SetFileAttributeFlags("d:\\1.bmp", test::kAttrReadOnly));
       },
       "d:\\1.bmp", Failed(OsError::ReadOnlyTarget)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own drive map, so one case's folders and files cannot affect the next.
    TempDrives local;
    const std::string host = local.Host('D', "1.bmp");
    fs::create_directories(local.Drive('D'));
    c.prepare(local, host);
    const bool existed = fs::is_regular_file(host);
    EXPECT_EQ(ErrorOf(ReplaceWholeFile(ProgramPath(c.path), {View("new content")})), c.reason);
    // WriteWholeFile only reports success, and it must fail in every case that ReplaceWholeFile
    // refuses.
    EXPECT_FALSE(WriteWholeFile(ProgramPath(c.path), View("new content")));
    if (existed) {
      EXPECT_EQ(TempDrives::ReadHostFile(host), "earlier");
    }
    // The missing-folder case must not create the folders along its path.
    EXPECT_FALSE(fs::exists(local.Host('D', "no")));
    if (fs::is_directory(local.Drive('D'))) {
      for (const std::string& name : OtherEntries(local.Drive('D'), {"1.bmp", "plain"})) {
        ADD_FAILURE() << "left behind: " << name;
      }
    }
  }
}

// A file size limit in a child process: the write fails as too large.
TEST_F(FilesTest, FullDiskKeepsTheEarlierFileAndLeavesNoTemporary) {
  const std::string host = drives.Host('D', "1.bmp");
  TempDrives::WriteHostFile(host, "earlier save");
  // The child lowers its own file size limit, so the test process keeps its normal limit.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SurviveFileSizeLimit();
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 616758 bytes is far beyond the 4096-byte limit. _exit ends the child without running the
    // parent's test framework teardown, and its exit status carries the result.
    const std::string big(616758, 'x');
    ::_exit(ErrorOf(ReplaceWholeFile("d:\\1.bmp", {View(big)})) == Failed(OsError::FileTooLarge)
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The failed write kept the earlier file and left no temporary beside it.
  EXPECT_EQ(TempDrives::ReadHostFile(host), "earlier save");
  EXPECT_TRUE(OtherEntries(drives.Drive('D'), {"1.bmp"}).empty());
}

// Temporaries beside the target that a process no longer running left
// behind are removed; those of a running process and other names are kept.
TEST_F(FilesTest, AbandonedTemporariesBesideTheTargetAreRemoved) {
  // The child exits at once. Once waitpid reaps it, its pid names no running process.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);  // its id now names no process
  // getppid is the test process's parent, which is still running.
  const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
  const std::vector<std::string> removed = {"1.bmp.part-" + dead + "-0",
                                            "1.bmp.part-" + dead + "-17"};
  // These are kept: a pid that is still running, another target's name, an empty counter, a
  // non-numeric counter, a non-numeric pid, pid 0, and an extra prefix before the target's name.
  const std::vector<std::string> kept = {
      "1.bmp.part-" + alive + "-0",  // another save still writing
      "2.bmp.part-" + dead + "-0",   // beside another target
      "1.bmp.part-" + dead + "-",
      "1.bmp.part-" + dead + "-0x",
      "1.bmp.part-x-0",
      "1.bmp.part-0-0",
      "x1.bmp.part-" + dead + "-0",
  };
  for (const auto& names : {removed, kept}) {
    for (const std::string& name : names) TempDrives::WriteHostFile(drives.Host('D', name), "t");
  }
  // A folder with a matching name is never removed.
  fs::create_directories(drives.Host('D', "1.bmp.part-" + dead + "-5"));  // a folder stays

  ASSERT_TRUE(WriteWholeFile("d:\\1.bmp", View("new")));
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(drives.Host('D', name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(drives.Host('D', name))) << name;
  EXPECT_TRUE(fs::is_directory(drives.Host('D', "1.bmp.part-" + dead + "-5")));
  EXPECT_EQ(TempDrives::ReadHostFile(drives.Host('D', "1.bmp")), "new");
}

// A link is followed: the file it points to is replaced, with its mode and
// recorded attributes, and the link stays.
TEST_F(FilesTest, ReplacesTheFileALinkPointsTo) {
  const std::string real = drives.Host('C', "real/SkinH_EL.dll"), link = drives.Host('C', "lib");
  TempDrives::WriteHostFile(real, "old");
  ASSERT_TRUE(SetFileAttributeFlags("c:\\real\\SkinH_EL.dll", kAttrHidden));
  ::chmod(real.c_str(), 0640);
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteWholeFile("c:\\lib", View("new")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TempDrives::ReadHostFile(real), "new");
  EXPECT_EQ(test::RecordedAttributes(real), std::optional<int>(kAttrHidden));
  // Mode 0640 survives the replacement: owner read and write, group read.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FilesTest, PathExistsForFilesAndFoldersOnly) {
  TempDrives::WriteHostFile(drives.Host('C', "a.txt"), "a");
  fs::create_directories(drives.Host('C', "sub"));
  EXPECT_TRUE(PathExists("c:\\a.txt"));
  EXPECT_TRUE(PathExists("C:\\sub"));
  // The drive letter is matched in either case, but the file name must match exactly.
  EXPECT_FALSE(PathExists("c:\\A.TXT"));
  EXPECT_FALSE(PathExists("c:\\b.txt"));
  EXPECT_FALSE(PathExists(""));
}

TEST_F(FilesTest, AttributesAreMaskedAndDriveTheWriteBit) {
  const std::string host = drives.Host('C', "SkinH_EL.dll");
  TempDrives::WriteHostFile(host, "library");

  ASSERT_TRUE(SetFileAttributeFlags("c:\\SkinH_EL.dll", 0xFF));
  // Of the bits 0xFF, only 0x27 is recorded. The stored flags include read-only, which clears the
  // owner's write bit, so the write is refused.
  EXPECT_EQ(test::RecordedAttributes(host), std::optional<int>(0x27));
  EXPECT_EQ(fs::status(host).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(WriteWholeFile("c:\\SkinH_EL.dll", View("refused")));

  ASSERT_TRUE(SetFileAttributeFlags("c:\\SkinH_EL.dll", kAttrHidden));
  EXPECT_EQ(test::RecordedAttributes(host), std::optional<int>(kAttrHidden));
  // Setting flags without read-only gives the write bit back.
  EXPECT_NE(fs::status(host).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(WriteWholeFile("c:\\SkinH_EL.dll", View("replaced")));

  EXPECT_FALSE(SetFileAttributeFlags("c:\\missing", kAttrHidden));
}

TEST_F(FilesTest, RunDirectoryFollowsTheOverride) {
  const std::string real = GetRunDirectory().Text();
  EXPECT_FALSE(real.empty());
  // The real run directory is the one holding the files_tests executable.
  EXPECT_TRUE(fs::exists(real + "/files_tests"));
  qv::testing::OverrideRunDirectory("/somewhere/else");
  EXPECT_EQ(GetRunDirectory().Text(), "/somewhere/else");
  // An empty override goes back to the real run directory.
  qv::testing::OverrideRunDirectory("");
  EXPECT_EQ(GetRunDirectory().Text(), real);
}

}  // namespace
}  // namespace qv
