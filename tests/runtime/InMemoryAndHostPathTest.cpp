// Files at host paths as given (no drive map) and the JPEG converter on bytes
// in memory, which must make what the converter over files makes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ResultChecks.h"
#include "TempDrives.h"
#include "TestPictures.h"
#include "imaging/BmpFileImage.h"
#include "imaging/PictureLimits.h"
#include "runtime/Converter.h"
#include "runtime/Files.h"
#include "runtime/HostPathFiles.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::Failed;
using test::kDone;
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
  fs::create_symlink(root + "/nothing.jpg", root + "/dangling.jpg");
  // Larger than any picture the program shows, and sparse: reading it whole
  // would fill the memory with zeros.
  TempDrives::WriteHostFile(root + "/huge.jpg", "\xff\xd8");
  fs::resize_file(root + "/huge.jpg", imaging::kMaxPictureFileBytes + 1);
  struct Case {
    std::string path;
    std::optional<RuntimeError> error;
    std::size_t size;
  };
  const Case cases[] = {
      {root + "/picture.jpg", kDone, 5},
      {root + "/missing.jpg", Failed(ReadError::Missing), 0},
      {"", Failed(ReadError::Missing), 0},
      {root + "/folder.jpg", Failed(ReadError::Folder), 0},
      {"/dev/zero", Failed(ReadError::NotAFile), 0},
      {root + "/empty.jpg", Failed(ReadError::Empty), 0},
      {root + "/dangling.jpg", Failed(ReadError::DanglingLink), 0},
      {root + "/huge.jpg", Failed(ReadError::TooLarge), 0},
      // A drive letter is part of the name here, not a drive.
      {"d:\\picture.jpg", Failed(ReadError::Missing), 0},
  };
  for (const Case& c : cases) {
    const RuntimeResult<ByteBuffer> read = ReadFileAtHostPath(HostPath(c.path));
    EXPECT_EQ(ErrorOf(read), c.error) << c.path;
    EXPECT_EQ(read.value_or(ByteBuffer()).size(), c.size) << c.path;
  }
  EXPECT_FALSE(fs::exists(drives.Drive('D'))) << "no drive folder was made";
}

TEST(HostPathFiles, WritesReplaceThroughTheReplacingWriterAndSayWhyNot) {
  TempDrives drives;
  const std::string root = drives.Root();
  const std::string target = root + "/out.bmp";
  TempDrives::WriteHostFile(target, "an older, longer content");
  const ByteBuffer bytes{1, 2, 3};
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(target), {bytes})), kDone);
  EXPECT_EQ(ReadBack(target), bytes);
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root + "/no/such/folder.bmp"), {bytes})),
            Failed(OsError::NoFolder));
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root), {bytes})), Failed(OsError::NotAFile));
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(""), {bytes})), Failed(OsError::EmptyPath));
  // Nothing but the target in the folder: no temporary stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// Replacing the entry at a name never writes through what stands there: a
// link planted in the folder is replaced, its target left as it was; a pipe
// is replaced without being opened. Following (as a shell's ">") writes the
// link's target.
TEST(HostPathFiles, ReplacingTheEntryNeverWritesThroughALinkOrPipe) {
  TempDrives drives;
  const std::string root = drives.Root();
  const std::string secret = root + "/secret";
  TempDrives::WriteHostFile(secret, "keep me");
  fs::create_symlink(secret, root + "/linked.bmp");
  ASSERT_EQ(::mkfifo((root + "/pipe.bmp").c_str(), 0644), 0);
  fs::create_symlink(root + "/nothing", root + "/dangling.bmp");
  const ByteBuffer bytes{1, 2, 3};
  const auto links = platform::LinkHandling::ReplaceEntry;
  for (const char* name : {"/linked.bmp", "/pipe.bmp", "/dangling.bmp"}) {
    EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root + name), {bytes}, links)), kDone) << name;
    EXPECT_FALSE(fs::is_symlink(root + name)) << name;
    EXPECT_EQ(ReadBack(root + name), bytes) << name;
  }
  EXPECT_EQ(TempDrives::ReadHostFile(secret), "keep me");
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root), {bytes}, links)),
            Failed(OsError::NotAFile));

  fs::create_symlink(secret, root + "/followed.bmp");
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root + "/followed.bmp"), {bytes})), kDone);
  EXPECT_EQ(ReadBack(secret), bytes);
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root + "/gone.bmp"), {bytes})), kDone);
  fs::create_symlink(root + "/nothing", root + "/dangling2.bmp");
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root + "/dangling2.bmp"), {bytes})),
            Failed(OsError::DanglingLink));
}

// Every name that fits is written, though its temporary's full name would
// not; a name that cannot fit is told as too long; nothing is left behind.
TEST(HostPathFiles, LongNamesAreWrittenOrToldAsTooLong) {
  TempDrives drives;
  const std::string root = drives.Root();
  const ByteBuffer bytes{4, 5, 6};
  for (std::size_t size : {200u, 240u, 251u, 255u}) {
    const std::string path = root + "/" + std::string(size - 4, 'n') + ".bmp";
    EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(path), {bytes})), kDone) << size;
    EXPECT_EQ(ReadBack(path), bytes) << size;
    fs::remove(path);
  }
  EXPECT_EQ(ErrorOf(WriteFileAtHostPath(HostPath(root + "/" + std::string(300, 'n')), {bytes})),
            Failed(OsError::NameTooLong));
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 0);
}

// Two spellings of one file are one file; two files are two.
TEST(HostPathFiles, SameFileWhateverTheSpelling) {
  TempDrives drives;
  const std::string root = drives.Root();
  TempDrives::WriteHostFile(root + "/x", "x");
  TempDrives::WriteHostFile(root + "/y", "y");
  fs::create_symlink(root + "/x", root + "/link");
  fs::create_hard_link(root + "/x", root + "/hard");
  fs::create_directories(root + "/sub");
  for (const std::string& other :
       {root + "/./x", root + "/sub/../x", root + "/link", root + "/hard", root + "//x"})
    EXPECT_TRUE(NameSameFile(HostPath(root + "/x"), HostPath(other))) << other;
  EXPECT_TRUE(NameSameFile(HostPath(root + "/new"), HostPath(root + "/sub/../new")));
  EXPECT_FALSE(NameSameFile(HostPath(root + "/x"), HostPath(root + "/y")));
  EXPECT_FALSE(NameSameFile(HostPath(root + "/new"), HostPath(root + "/other")));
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
    ASSERT_EQ(ErrorOf(ConvertToJpeg("d:\\1.bmp", "c:\\1.jpg", c.greyscale, c.quality, c.optimize,
                                    c.smoothing)),
              kDone);
    const RuntimeResult<ByteBuffer> converted =
        ConvertBytesToJpeg(bmp, c.greyscale, c.quality, c.optimize, c.smoothing);
    ASSERT_EQ(ErrorOf(converted), kDone);
    EXPECT_EQ(*converted, ReadBack(drives.Host('C', "1.jpg"))) << "quality " << c.quality;
  }
  EXPECT_EQ(ErrorOf(ConvertBytesToJpeg(bmp, false, 0, true, 0)),
            Failed(ConvertError::BadArguments));
  EXPECT_EQ(ErrorOf(ConvertBytesToJpeg(bmp, false, 30, true, 101)),
            Failed(ConvertError::BadArguments));
  EXPECT_EQ(ErrorOf(ConvertBytesToJpeg(ByteBuffer{'n', 'o', 'n', 'e'}, false, 30, true, 0)),
            Failed(ConvertError::Unreadable));
}

}  // namespace
}  // namespace qv
