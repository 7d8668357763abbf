// Picture files the toolkit's readers decode for a drop or a paste: real
// files of each format are read, and files that claim far more picture than
// they hold are refused, or read within the memory bound, before they cost it.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <fstream>

#include "HostilePictures.h"
#include "TestPictures.h"
#include "runtime/detail/ImageFiles.h"

namespace qv {
namespace {

ByteBuffer Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return ByteBuffer(bytes.begin(), bytes.end());
}

// A lossless WebP header claiming width x height, over no picture data.
ByteBuffer ClaimingWebp(std::uint32_t width, std::uint32_t height) {
  ByteBuffer data = {0x2F, 0, 0, 0, 0};
  const std::uint32_t sizes = (width - 1) | (height - 1) << 14;
  for (int i = 0; i < 4; ++i) data[1 + i] = std::uint8_t(sizes >> (8 * i));
  data.resize(64, 0);
  ByteBuffer riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'};
  PutLe32(riff.data() + 4, std::uint32_t(4 + 8 + data.size()));
  riff.resize(riff.size() + 4);
  PutLe32(riff.data() + riff.size() - 4, std::uint32_t(data.size()));
  riff.insert(riff.end(), data.begin(), data.end());
  return riff;
}

// A GIF whose screen and one image claim width x height, with one LZW block.
ByteBuffer ClaimingGif(std::uint16_t width, std::uint16_t height) {
  ByteBuffer gif = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0,
                    0,   0,   0,   0xFF, 0xFF, 0xFF, ',', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    2,   2,   0x44, 0x01, 0,   ';'};
  PutLe16(gif.data() + 6, width);
  PutLe16(gif.data() + 8, height);
  PutLe16(gif.data() + 24, width);
  PutLe16(gif.data() + 26, height);
  return gif;
}

// The bytes resident now, for comparing a child's peak with.
std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

// Decodes and flattens in a child process; how much its peak residence grew.
std::uint64_t PeakGrowthOfDecoding(const ByteBuffer& bytes) {
  const std::uint64_t before = ResidentBytes();
  const pid_t child = ::fork();
  if (child == 0) {
    const ByteBuffer bmp = detail::FlattenedBmp(detail::DecodeImageFile(bytes), Qt::gray);
    std::_Exit(bmp.empty() ? 1 : 0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return UINT64_MAX;
  const std::uint64_t peak = std::uint64_t(usage.ru_maxrss) * 1024;
  return peak > before ? peak - before : 0;
}

struct FileCase {
  const char* name;
  ByteBuffer bytes;
  int width;  // 0: refused
  int height;
};

TEST(ImageFileBounds, RealFilesAreReadAndClaimingFilesRefusedWithinTheMemoryBound) {
  detail::LimitToolkitImageMemory();
  QImage translucent(40, 30, QImage::Format_ARGB32);
  translucent.fill(QColor(200, 10, 10, 128));
  const std::vector<std::uint8_t> flat(4096 * 4096, 77);
  const std::vector<FileCase> cases = {
      {"PNG with alpha", Encoded(translucent, "PNG"), 40, 30},
      {"WebP", Encoded(translucent, "WEBP"), 40, 30},
      {"TIFF", Encoded(translucent, "TIFF"), 40, 30},
      {"GIF", imaging::test::MakeGif(), 1, 1},
      {"PNG at the bound", imaging::test::MakePng(4096, 4096, PNG_COLOR_TYPE_GRAY, 8, flat), 4096,
       4096},
      {"PNG over the bound", imaging::test::MakeClaimingPng(4097, 4096, false), 0, 0},
      {"PNG 100,000,000 x 1", imaging::test::MakeClaimingPng(100'000'000, 1, true), 0, 0},
      {"PNG 10000 x 10000", imaging::test::MakeClaimingPng(10000, 10000, false), 0, 0},
      // Text that would inflate to 1 GiB is never unpacked.
      {"PNG text bomb", imaging::test::MakeTextBombPng(64, 16 << 20), 8, 8},
      {"TIFF 10000 x 10000 raw", imaging::test::MakeClaimingTiff(10000, 10000, 1, 300), 0, 0},
      {"TIFF 10000 x 10000 deflated", imaging::test::MakeClaimingTiff(10000, 10000, 8, 300), 0, 0},
      {"WebP 16383 x 16383", ClaimingWebp(16383, 16383), 0, 0},
      {"GIF 65535 x 65535", ClaimingGif(65535, 65535), 0, 0},
      // JPEG is the program's own to decode, with its own bounds.
      {"JPEG scan bomb", imaging::test::MakeScanBombJpeg(4000, 4000, 3, 500), 0, 0},
      {"broken PNG", ByteBuffer(imaging::test::MakeGif().size(), 0x89), 0, 0},
      {"not a picture", ByteBuffer{'h', 'e', 'l', 'l', 'o'}, 0, 0},
      {"empty", ByteBuffer{}, 0, 0},
  };
  constexpr std::uint64_t kMemoryBound = std::uint64_t(512) << 20;
  for (const FileCase& c : cases) {
    const QImage image = detail::DecodeImageFile(c.bytes);
    EXPECT_EQ(image.width(), c.width) << c.name;
    EXPECT_EQ(image.height(), c.height) << c.name;
    EXPECT_LT(PeakGrowthOfDecoding(c.bytes), kMemoryBound) << c.name;
  }
  // Of an animation, the first frame (black; the second is white).
  EXPECT_EQ(detail::DecodeImageFile(imaging::test::MakeGif()).pixel(0, 0), qRgb(0, 0, 0));
}

TEST(ImageFileBounds, TransparentPartsLieOverTheBackground) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  image.setPixel(1, 0, qRgba(255, 0, 0, 255));
  const ByteBuffer bmp = detail::FlattenedBmp(image, QColor(142, 142, 142));
  ASSERT_EQ(bmp.size(), 54u + 8);
  EXPECT_EQ(Le16(bmp.data() + 28), 24);
  const std::uint8_t* row = bmp.data() + 54;  // blue, green, red
  EXPECT_EQ((std::vector<int>{row[0], row[1], row[2], row[3], row[4], row[5]}),
            (std::vector<int>{142, 142, 142, 0, 0, 255}));
}

}  // namespace
}  // namespace qv
