// Binding library entries by name: typed calls, the binding record, and the
// search order (run directory first, then the system's search, which for
// this test program reaches the recording engine: through its RUNPATH on
// Linux, in the program's own folder on Windows).
#include <fstream>

#include "SkinLengths.h"
#include "SkinTestSupport.h"
#include "runtime/Library.h"
#include "skin/ApplySkin.h"

namespace qv::skintest {
namespace {

class LibraryEntryTest : public RunDirectoryTest {};

using EchoEntry = int(int);

int Echo(int value) { return RequireEntry<EchoEntry>("SkinH_EL.dll", "Echo")(value); }

// An entry the program can do without: a missing library or a missing entry
// gives nothing, and nothing is raised or kept.
TEST_F(LibraryEntryTest, TryEntryGivesNothingWhereRequireWouldFail) {
  InstallRecordingEngine();
  EXPECT_EQ(TryEntry<EchoEntry>("SkinH_EL.dll", "Echo")(-5), -5);
  EXPECT_EQ(TryEntry<EchoEntry>("SkinH_EL.dll", "NoSuchEntry"), nullptr);
  EXPECT_EQ(TryEntry<EchoEntry>("NoSuchLibrary.dll", "Echo"), nullptr);
  EXPECT_EQ(Echo(4), 4) << "the library still binds";
}

// A library of the engine's name that cannot preload is passed over in
// silence (the later ApplySkin reports what it must) and left as it is.
TEST_F(LibraryEntryTest, PreloadPassesOverALibraryWithoutTheEntry) {
  fs::copy_file(QV_ENTRYLESS_LIBRARY, EnginePath());
  const auto size = fs::file_size(EnginePath());
  PreloadSkin(25);
  EXPECT_FALSE(IsLoaded(EnginePath())) << "nothing is kept loaded";
  EXPECT_EQ(fs::file_size(EnginePath()), size);
}

// Once bound, an entry stays bound even when the file's name is gone (moved
// aside: Windows keeps a loaded library's file from being removed).
TEST_F(LibraryEntryTest, BindsOnceForTheProcess) {
  InstallRecordingEngine();
  EXPECT_EQ(Echo(3), 3);
  fs::rename(EnginePath(), runDirectory + "/moved-aside.dll");
  EXPECT_EQ(Echo(4), 4);
  EXPECT_FALSE(IsLoaded(QV_RECORDING_ENGINE)) << "no second load through the search";
}

TEST_F(LibraryEntryTest, RunDirectoryCopyComesBeforeTheSystemSearch) {
  InstallRecordingEngine();
  ApplySkin(25);
  EXPECT_TRUE(IsLoaded(EnginePath()));
  EXPECT_FALSE(IsLoaded(QV_RECORDING_ENGINE));
}

TEST_F(LibraryEntryTest, ReleaseUnloadsBoundLibraries) {
  InstallRecordingEngine();
  Echo(1);
  ASSERT_TRUE(IsLoaded(EnginePath()));
  detail::ReleaseBoundLibraries();
  EXPECT_FALSE(IsLoaded(EnginePath()));
}

// When the run directory's entry cannot be loaded, the system's search finds
// the engine installed elsewhere (as in an install whose bin folder cannot be
// written).
TEST_F(LibraryEntryTest, FallsBackToTheSystemSearch) {
  struct Case {
    const char* name;
    void (*make)(const std::string& runDirectory);
  };
  const Case cases[] = {
      {"nothing there", [](const std::string&) {}},
      {"a directory of that name",
       [](const std::string& dir) { fs::create_directory(dir + "/SkinH_EL.dll"); }},
      {"a garbage file",
       [](const std::string& dir) { std::ofstream(dir + "/SkinH_EL.dll") << "MZ garbage"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(EnginePath());
    c.make(runDirectory);
    const bool wasDirectory = fs::is_directory(EnginePath());
    // ApplySkin would install the real engine into an empty folder; bind directly.
    EXPECT_EQ(Echo(9), 9);
    EXPECT_TRUE(IsLoaded(QV_RECORDING_ENGINE));
    EXPECT_EQ(fs::is_directory(EnginePath()), wasDirectory);
    qv::testing::ResetLibraryBindings();
  }
}

TEST_F(LibraryEntryTest, ApplySkinFallsBackWhenTheRunDirectoryIsUnusable) {
  const std::string notAFolder = runDirectory + "/program";
  std::ofstream(notAFolder) << "a file where the run directory should be";
  qv::testing::OverrideRunDirectory(notAFolder);
  ApplySkin(25);
  const RecordedAttach call = RecordOf(QV_RECORDING_ENGINE);
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.length, 34523);
}

TEST_F(LibraryEntryTest, ApplySkinThroughADirectoryOfThatName) {
  fs::create_directory(EnginePath());
  ApplySkin(1);
  EXPECT_EQ(RecordOf(QV_RECORDING_ENGINE).length, int(skins::kSkinLengths.front().file));
  EXPECT_TRUE(fs::is_empty(EnginePath()));
}

}  // namespace
}  // namespace qv::skintest
