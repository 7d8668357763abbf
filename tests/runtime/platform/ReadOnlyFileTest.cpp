// Reading a file at any offset: what the converter decodes a source through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "runtime/FileImageSource.h"
#include "runtime/platform/Platform.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, and folder_ is declared after temp_ so that temp_ is
// built before its Path() is read; swapping the two members would read a folder that does not
// exist yet.
class ReadOnlyFileTest : public ::testing::Test {
 protected:
  // Writes the bytes in binary mode and returns the path; the temporary stream is closed, and so
  // flushed, before the path is returned, so Open sees the whole content.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Sizes the string for count bytes, then shrinks it to what ReadAt reports, so a short read
  // shows as a shorter string and a failed or unopened read as "".
  static std::string Read(qv::platform::ReadOnlyFile& file, std::uint64_t offset,
                          std::size_t count) {
    std::string out(count, '\0');
    out.resize(file.ReadAt(offset, out.data(), count));
    return out;
  }

  qv::test::TempFolder temp_{"qv-read-only"};
  const fs::path folder_ = temp_.Path();
};

// A 10-byte file: offset 8 with count 5 yields only the 2 bytes left (10 - 8), offset 10 yields
// nothing, and a zero count yields nothing.
TEST_F(ReadOnlyFileTest, ReadsAtAnyOffsetAndComesUpShortAtTheEnd) {
  qv::platform::ReadOnlyFile file;
  ASSERT_TRUE(file.Open(Write("ten", "0123456789")));
  EXPECT_EQ(file.Size(), 10u);
  EXPECT_EQ(Read(file, 0, 4), "0123");
  EXPECT_EQ(Read(file, 7, 3), "789");
  EXPECT_EQ(Read(file, 8, 5), "89");
  EXPECT_EQ(Read(file, 10, 1), "");
  // The largest offset, where offset + 4 wraps past zero, must still read as past the end.
  EXPECT_EQ(Read(file, std::uint64_t(-1), 4), "");
  EXPECT_EQ(Read(file, 2, 0), "");
}

// Opening a FIFO for reading blocks until a writer appears, so if the pipe case opened first and
// checked afterwards, this test would hang rather than fail.
TEST_F(ReadOnlyFileTest, RefusesWhatIsNoRegularFileWithoutWaiting) {
  const std::string fifo = (folder_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  fs::create_directories(folder_ / "folder");
  // Each path is paired with the error Open must give, and after a failed Open the size is 0 and
  // reads give nothing.
  const std::pair<std::string, qv::OsError> cases[] = {
      {"", qv::OsError::EmptyPath},
      {(folder_ / "missing").string(), qv::OsError::Missing},
      {(folder_ / "folder").string(), qv::OsError::NotAFile},
      {fifo, qv::OsError::NotAFile},
  };
  for (const auto& [path, why] : cases) {
    qv::platform::ReadOnlyFile file;
    EXPECT_EQ(file.Open(path), qv::Unexpected(why)) << path;
    EXPECT_EQ(file.Size(), 0u) << path;
    EXPECT_EQ(Read(file, 0, 4), "") << path;
  }
}

TEST_F(ReadOnlyFileTest, OpeningAgainLeavesTheEarlierFile) {
  qv::platform::ReadOnlyFile file;
  ASSERT_TRUE(file.Open(Write("first", "first file")));
  ASSERT_TRUE(file.Open(Write("second", "second")));
  EXPECT_EQ(file.Size(), 6u);
  EXPECT_EQ(Read(file, 0, 16), "second");
  // A failed reopen does not keep the file that was open before it: reads then give nothing.
  EXPECT_FALSE(file.Open((folder_ / "missing").string()));
  EXPECT_EQ(Read(file, 0, 16), "");
}

// The codecs see the file through the same reads.
TEST_F(ReadOnlyFileTest, AFileImageSourceReadsTheFile) {
  // ReadExact fails unless every asked byte is there; at offset 10 of 11 bytes only one is left.
  qv::FileImageSource source;
  ASSERT_TRUE(source.Open(Write("picture", "BM-and-more")));
  EXPECT_EQ(source.Size(), 11u);
  char head[2];
  ASSERT_TRUE(source.ReadExact(0, head, 2));
  EXPECT_EQ(std::string(head, 2), "BM");
  EXPECT_FALSE(source.ReadExact(10, head, 2));
}

}  // namespace
