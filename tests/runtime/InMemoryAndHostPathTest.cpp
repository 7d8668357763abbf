// Files at host paths as given (no drive map) and the JPEG converter on bytes
// in memory, which must make what the converter over files makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDrives.h"
#include "TestPictures.h"
#include "imaging/BmpFileImage.h"
#include "runtime/ConvertBytes.h"
#include "runtime/Converter.h"
#include "runtime/Files.h"
#include "runtime/HostPathFiles.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TempDrives;

ByteBuffer ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HostPathFiles, ReadsTellWhyNothingWasRead) {
  TempDrives drives;
  const std::string root = drives.Root();
  TempDrives::WriteHostFile(root + "/picture.jpg", "bytes");
  TempDrives::WriteHostFile(root + "/empty.jpg", "");
  fs::create_directories(root + "/folder.jpg");
  struct Case {
    std::string path;
    ReadError error;
    std::size_t size;
  };
  const Case cases[] = {
      {root + "/picture.jpg", ReadError::None, 5},
      {root + "/missing.jpg", ReadError::Missing, 0},
      {"", ReadError::Missing, 0},
      {root + "/folder.jpg", ReadError::NotAFile, 0},
      {"/dev/zero", ReadError::NotAFile, 0},
      {root + "/empty.jpg", ReadError::Unreadable, 0},
      // A drive letter is part of the name here, not a drive.
      {"d:\\picture.jpg", ReadError::Missing, 0},
  };
  for (const Case& c : cases) {
    const HostFileRead read = ReadFileAtHostPath(c.path);
    EXPECT_EQ(read.error, c.error) << c.path;
    EXPECT_EQ(read.bytes.size(), c.size) << c.path;
  }
  EXPECT_FALSE(fs::exists(drives.Drive('D'))) << "no drive folder was made";
}

TEST(HostPathFiles, WritesReplaceThroughTheReplacingWriterAndSayWhyNot) {
  TempDrives drives;
  const std::string root = drives.Root();
  const std::string target = root + "/out.bmp";
  TempDrives::WriteHostFile(target, "an older, longer content");
  const ByteBuffer bytes{1, 2, 3};
  EXPECT_EQ(WriteFileAtHostPath(target, {bytes}), WriteError::None);
  EXPECT_EQ(ReadBack(target), bytes);
  EXPECT_EQ(WriteFileAtHostPath(root + "/no/such/folder.bmp", {bytes}), WriteError::NoFolder);
  EXPECT_EQ(WriteFileAtHostPath(root, {bytes}), WriteError::NotAFile);
  EXPECT_EQ(WriteFileAtHostPath("", {bytes}), WriteError::EmptyPath);
  // Nothing but the target in the folder: no temporary stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST(ConvertBytes, JpegInMemoryEqualsTheConvertedFile) {
  TempDrives drives;
  const std::vector<std::uint8_t> rgb = imaging::test::SmoothRgb(352, 584, 7);
  const ByteBuffer bmp = imaging::BuildBmpFileImage(352, 584, rgb.data(), 352 * 3);
  ASSERT_TRUE(WriteWholeFile("d:\\1.bmp", bmp));
  struct Case {
    bool greyscale;
    int quality;
    bool optimize;
    int smoothing;
  };
  for (const Case& c : {Case{false, 30, true, 0}, Case{true, 75, false, 20}}) {
    ASSERT_EQ(ConvertFileToJpeg("d:\\1.bmp", "c:\\1.jpg", c.greyscale, c.quality, c.optimize,
                            c.smoothing).result,
              ConvertOk);
    const JpegConversion converted =
        ConvertBytesToJpeg(bmp, c.greyscale, c.quality, c.optimize, c.smoothing);
    ASSERT_EQ(converted.result, ConvertOk);
    EXPECT_EQ(converted.jpeg, ReadBack(drives.Host('C', "1.jpg"))) << "quality " << c.quality;
  }
  EXPECT_EQ(ConvertBytesToJpeg(bmp, false, 0, true, 0).result, ConvertBadArguments);
  EXPECT_EQ(ConvertBytesToJpeg(bmp, false, 30, true, 101).result, ConvertBadArguments);
  const JpegConversion unreadable =
      ConvertBytesToJpeg(ByteBuffer{'n', 'o', 'n', 'e'}, false, 30, true, 0);
  EXPECT_EQ(unreadable.result, ConvertUnreadable);
  EXPECT_TRUE(unreadable.jpeg.empty());
}

}  // namespace
}  // namespace qv
