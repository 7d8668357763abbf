#pragma once
// Shared fixture of the skin tests: a temporary run directory that the
// runtime reports as the program's own, and access to the recording engine.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "LoadedLibrary.h"
#include "TempFolder.h"
#include "recording_engine.h"
#include "runtime/Testing.h"

namespace qv::skintest {

namespace fs = std::filesystem;

// A record kept by the engine loaded from `libraryPath`, read through its
// accessor `symbol`; fails the test when the runtime has not loaded that file.
template <typename Record>
Record LastRecordOf(const std::string& libraryPath, const char* symbol) {
  if (!IsLoaded(libraryPath)) {
    ADD_FAILURE() << libraryPath << " is not loaded";
    return {};
  }
  auto last = reinterpret_cast<const Record* (*)()>(SymbolOfLoaded(libraryPath, symbol));
  return last != nullptr ? *last() : Record{};
}

inline RecordedAttach RecordOf(const std::string& libraryPath) {
  return LastRecordOf<RecordedAttach>(libraryPath, "RecordingEngineLastAttach");
}

inline RecordedPreload PreloadRecordOf(const std::string& libraryPath) {
  return LastRecordOf<RecordedPreload>(libraryPath, "RecordingEngineLastPreload");
}

inline void ResetRecording(const std::string& libraryPath, int result) {
  ASSERT_TRUE(IsLoaded(libraryPath)) << libraryPath << " is not loaded";
  auto reset =
      reinterpret_cast<RecordingEngineResetFn>(SymbolOfLoaded(libraryPath, "RecordingEngineReset"));
  ASSERT_NE(reset, nullptr);
  reset(result);
}

class RunDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { qv::testing::OverrideRunDirectory(runDirectory); }
  void TearDown() override {
    qv::testing::ResetLibraryBindings();
    qv::testing::OverrideRunDirectory("");
  }
  std::string EnginePath() const { return runDirectory + "/SkinH_EL.dll"; }
  void InstallRecordingEngine() { fs::copy_file(QV_RECORDING_ENGINE, EnginePath()); }
  // Runs skin_child on this run directory: it applies `skin` in a widget
  // application of its own, whose library search finds no engine.
  test::ChildResult RunSkinChild(const std::string& skin, const char* extra = nullptr) const {
    std::vector<std::string> arguments{runDirectory, skin};
    if (extra != nullptr) arguments.emplace_back(extra);
    return test::RunChildProgram(QV_SKIN_CHILD, arguments);
  }

  qv::test::TempFolder folder{"qv-skin"};  // removed with what a test left in it
  std::string runDirectory = folder.Path();
};

}  // namespace qv::skintest
