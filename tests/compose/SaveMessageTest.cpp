// The wording after a save: success only when both files were written.
#include <gtest/gtest.h>

#include "compose/SaveMessage.h"

namespace qv {
namespace {

// This builds a failed result from either an OsError or a ConvertError.
RuntimeResult<> Failed(RuntimeError error) { return Unexpected(error); }

TEST(SaveMessage, NamesEachFileThatCouldNotBeWritten) {
  using E = OsError;
  using C = ConvertError;
  // A default-constructed result counts as success.
  const RuntimeResult<> done;
  struct Case {
    // The flag says whether the picture area was captured; the two results that follow are the BMP
    // write and the JPEG conversion.
    SaveOutcome outcome;
    const char* expected;
  };
  // A read-only BMP with a successful conversion reports the JPEG as made from the earlier BMP; a
  // failed capture reports that nothing was saved, whatever the two results hold.
  const Case cases[] = {
      {{true, done, done}, "以保存到D盘内"},
      {{true, Failed(E::DiskFull), Failed(C::Unreadable)},
       "无法写入 d:\\1.bmp：磁盘已满\n无法写入 c:\\1.jpg：无法读取源文件 d:\\1.bmp"},
      {{true, Failed(E::ReadOnlyTarget), done},
       "无法写入 d:\\1.bmp：文件是只读的\nc:\\1.jpg 是由先前保存的 d:\\1.bmp 生成的"},
      {{true, Failed(E::NoDrive), Failed(C::NoSource)},
       "无法写入 d:\\1.bmp：找不到驱动器 D:\n无法写入 c:\\1.jpg：找不到源文件 d:\\1.bmp"},
      {{true, done, Failed(C::NotEncoded)}, "无法写入 c:\\1.jpg：无法创建文件"},
      // The converter's target is named by the write's reason only where the
      // disk is to blame.
      {{true, done, Failed(E::ReadOnlyTarget)}, "无法写入 c:\\1.jpg：无法创建文件"},
      {{true, done, Failed(E::NoDrive)}, "无法写入 c:\\1.jpg：无法创建文件"},
      {{true, done, Failed(E::DiskFull)}, "无法写入 c:\\1.jpg：磁盘已满"},
      {{true, done, Failed(E::FileTooLarge)}, "无法写入 c:\\1.jpg：磁盘已满"},
      {{true, done, Failed(C::BadArguments)}, "无法写入 c:\\1.jpg：转换参数无效"},
      {{true, done, Failed(static_cast<C>(0))}, "无法写入 c:\\1.jpg：转换时出错"},
      {{false, done, done}, "无法截取图片区域，没有保存任何文件"},
  };
  // The outcome is checked case by case, so a failing case names its expected text.
  for (const Case& c : cases) EXPECT_EQ(ComposeSaveMessage(c.outcome), c.expected);
}

TEST(SaveMessage, WordsEveryWriteFailure) {
  const std::pair<OsError, const char*> cases[] = {
      {OsError::EmptyPath, "没有给出文件名"},
      {OsError::NoDrive, "找不到驱动器 C:"},
      {OsError::NoFolder, "找不到文件夹或驱动器"},
      {OsError::NotAFile, "同名的文件夹已存在"},
      {OsError::ReadOnlyTarget, "文件是只读的"},
      {OsError::OpenFailed, "无法创建文件"},
      {OsError::DiskFull, "磁盘已满"},
      {OsError::IoError, "写入时出错"},
  };
  // NoDrive names the drive from the path it is given, here C: for c:\1.jpg.
  for (const auto& [error, text] : cases) EXPECT_EQ(DescribeSaveFailure(error, "c:\\1.jpg"), text);
}

// Save-as names the host path exactly as chosen, and NotEncoded gets its own wording here, unlike
// the fixed save's "无法创建文件".
TEST(SaveMessage, SaveAsNamesTheChosenFileAndWhy) {
  const HostPath path("/home/用户/图片/合成.png");
  EXPECT_EQ(ComposeSaveAsFailure(path, OsError::NotAFile),
            "无法写入 /home/用户/图片/合成.png：同名的文件夹已存在");
  EXPECT_EQ(ComposeSaveAsFailure(path, ConvertError::NotEncoded),
            "无法写入 /home/用户/图片/合成.png：无法生成图片数据");
  EXPECT_EQ(ComposeSaveAsFailure(path, OsError::IoError),
            "无法写入 /home/用户/图片/合成.png：写入时出错");
}

}  // namespace
}  // namespace qv
