// Fatal ends of skin application, each in a child process: the box's text and
// the exit status 255.
#include <fstream>

#include "SkinTestSupport.h"
#include "runtime/RuntimeError.h"

namespace qv::skintest {
namespace {

// The box text for a library that cannot be bound; it names the engine file SkinH_EL.dll and its
// entry SkinH_AttachRes.
const std::string kBindingFailure =
    "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”";

class FatalSkinTest : public RunDirectoryTest {};

// Each case leaves something at the engine path that either fails to load or lacks the entry. Each
// runs in a child process, since the failure ends the process with status 255 after printing the
// box text behind "BOX:".
TEST_F(FatalSkinTest, UnusableLibraryEndsInTheBindingFailureBox) {
  struct Case {
    const char* name;
    void (*make)(const std::string& enginePath);
  };
  const Case cases[] = {
      {"garbage file", [](const std::string& path) { std::ofstream(path) << "MZ\x90 not ELF"; }},
      {"empty file", [](const std::string& path) { std::ofstream{path}; }},
      {"library without the entry",
       [](const std::string& path) { fs::copy_file(QV_ENTRYLESS_LIBRARY, path); }},
      {"directory, nothing on the search path",
       [](const std::string& path) { fs::create_directory(path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all clears whatever the previous case left, including the directory of the last case.
    fs::remove_all(EnginePath());
    c.make(EnginePath());
    const test::ChildResult child = RunSkinChild("25");
    EXPECT_EQ(child.output, "BOX:" + ComposeRuntimeErrorText(kBindingFailure, 0) + "\n");
    EXPECT_EQ(child.status, 255);
  }
}

TEST_F(FatalSkinTest, FailedCopyAllocationEndsInTheOutOfMemoryBox) {
  InstallRecordingEngine();
  const test::ChildResult child = RunSkinChild("25", "fail-allocation");
  // 34531 is skin 25's 34,523 bytes plus the 8 header bytes the copy keeps.
  const std::string text = ComposeRuntimeErrorText("分配 34531 字节内存失败!", 0);
  EXPECT_EQ(child.output, "BOX:" + text + "\n");
  EXPECT_EQ(child.status, 255);
}

// The harness itself: a usable engine gives no box and a normal end.
TEST_F(FatalSkinTest, UsableEngineReturnsNormally) {
  // Without this normal run, the exit status and box checks above would not show that the failure,
  // rather than the harness, produced them.
  InstallRecordingEngine();
  const test::ChildResult child = RunSkinChild("25");
  EXPECT_EQ(child.output, "RETURNED\n");
  EXPECT_EQ(child.status, 0);
}

}  // namespace
}  // namespace qv::skintest
