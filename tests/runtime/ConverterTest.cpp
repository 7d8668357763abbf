// The converter in the program's path form: argument checks, drive mapping.
#include <gtest/gtest.h>

#include <filesystem>

#include "ResultChecks.h"
#include "TempDrives.h"
#include "imaging/BmpFileImage.h"
#include "runtime/Converter.h"
#include "runtime/Files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::Failed;
using test::kDone;
using test::TempDrives;

// Tests ConvertToJpeg through the program's DOS-style paths over a temporary drive map supplied by
// TempDrives. Each test writes a small BMP to drive D when it needs a source, then checks which
// error the converter reports: argument errors first, then a missing source, then drive and target
// errors from the OS layer. The fixture's drives member is created anew for each test, so every
// test starts from its own drive map.
class ConverterTest : public ::testing::Test {
 protected:
  // Writes an 8 x 6 mid-grey 24-bit BMP to d:\1.bmp. The row stride of 8 * 3 = 24 bytes is the
  // width times three bytes per pixel. An ASSERT here only returns from this helper, so the
  // calling test carries on even if the write failed.
  void WriteSourceBmp() {
    std::vector<std::uint8_t> rgb(8 * 6 * 3, 0x80);
    const ByteBuffer bmp = imaging::BuildBmpFileImage(8, 6, rgb.data(), 8 * 3);
    ASSERT_TRUE(WriteWholeFile("d:\\1.bmp", bmp));
  }
  TempDrives drives;
};

TEST_F(ConverterTest, BadArgumentsAreRefusedBeforeAnyDriveIsTouched) {
  struct Case {
    const char* source;
    const char* target;
    int quality;
    int smoothing;
  };
  // Each row breaks one rule while the rest stay valid: an empty source, an empty target, quality
  // of 0 or 101, and smoothing of -1 or 101.
  const Case cases[] = {
      {"", "c:\\1.jpg", 30, 0},           {"d:\\1.bmp", "", 30, 0},
      {"d:\\1.bmp", "c:\\1.jpg", 0, 0},   {"d:\\1.bmp", "c:\\1.jpg", 101, 0},
      {"d:\\1.bmp", "c:\\1.jpg", 30, -1}, {"d:\\1.bmp", "c:\\1.jpg", 30, 101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(ConvertToJpeg(ProgramPath(c.source), ProgramPath(c.target), false, c.quality,
                                    true, c.smoothing)),
              Failed(ConvertError::BadArguments))
        << c.source << " " << c.target << " " << c.quality << " " << c.smoothing;
  }
  // The drive root is still empty, so each refusal came before any drive folder was made, not even
  // one for the source drive D.
  EXPECT_TRUE(fs::is_empty(drives.Root()));
}

TEST_F(ConverterTest, MissingSourceOrDriveGivesTheConvertersCodes) {
  // Neither drive E nor F holds any file, so the missing source is what is reported.
  EXPECT_EQ(ErrorOf(ConvertToJpeg("e:\\1.bmp", "f:\\1.jpg", false, 30, true, 0)),
            Failed(ConvertError::NoSource));
  // The missing source is reported first, even when the target drive is missing too.
  drives.BlockDrive('C');
  EXPECT_EQ(ErrorOf(ConvertToJpeg("d:\\1.bmp", "c:\\1.jpg", false, 30, true, 0)),
            Failed(ConvertError::NoSource));
  WriteSourceBmp();
  // Once the source exists, the blocked drive C shows up as the OS layer's NoDrive instead of a
  // converter code.
  EXPECT_EQ(ErrorOf(ConvertToJpeg("d:\\1.bmp", "c:\\1.jpg", false, 30, true, 0)),
            Failed(OsError::NoDrive));
  drives.BlockDrive('G');
  // With the source's drive G blocked, the source counts as missing, and no target is written on
  // D.
  EXPECT_EQ(ErrorOf(ConvertToJpeg("g:\\1.bmp", "d:\\1.jpg", false, 30, true, 0)),
            Failed(ConvertError::NoSource));
  EXPECT_FALSE(fs::exists(drives.Host('D', "1.jpg")));
}

TEST_F(ConverterTest, ReadOnlyOrFolderTargetIsNotReplaced) {
  WriteSourceBmp();
  TempDrives::WriteHostFile(drives.Host('C', "1.jpg"), "earlier jpeg");
  ASSERT_TRUE(SetFileAttributeFlags("c:\\1.jpg", test::kAttrReadOnly));
  EXPECT_EQ(ErrorOf(ConvertToJpeg("d:\\1.bmp", "c:\\1.jpg", false, 30, true, 0)),
            Failed(OsError::ReadOnlyTarget));
  EXPECT_EQ(TempDrives::ReadHostFile(drives.Host('C', "1.jpg")), "earlier jpeg");
  fs::create_directories(drives.Host('C', "folder.jpg"));
  EXPECT_EQ(ErrorOf(ConvertToJpeg("d:\\1.bmp", "c:\\folder.jpg", false, 30, true, 0)),
            Failed(OsError::NotAFile));
  // A missing source is reported even though the target is still read-only.
  EXPECT_EQ(ErrorOf(ConvertToJpeg("d:\\none.bmp", "c:\\1.jpg", false, 30, true, 0)),
            Failed(ConvertError::NoSource));
}

TEST_F(ConverterTest, ConvertsBetweenDrives) {
  WriteSourceBmp();
  ASSERT_EQ(ErrorOf(ConvertToJpeg("d:\\1.bmp", "c:\\1.jpg", false, 30, true, 0)), kDone);
  const std::string jpeg = TempDrives::ReadHostFile(drives.Host('C', "1.jpg"));
  ASSERT_GE(jpeg.size(), 4u);
  // 0xFF 0xD8 is the JPEG start-of-image marker, so the target really holds JPEG output.
  EXPECT_EQ(std::uint8_t(jpeg[0]), 0xFF);
  EXPECT_EQ(std::uint8_t(jpeg[1]), 0xD8);
  // An empty source is refused and makes no target.
  ASSERT_TRUE(WriteWholeFile("d:\\empty.bmp", ByteView{}));
  // The zero-byte source exists but cannot be decoded, so it gives Unreadable instead of NoSource.
  EXPECT_EQ(ErrorOf(ConvertToJpeg("d:\\empty.bmp", "c:\\2.jpg", false, 30, true, 0)),
            Failed(ConvertError::Unreadable));
  EXPECT_FALSE(fs::exists(drives.Host('C', "2.jpg")));
}

}  // namespace
}  // namespace qv
