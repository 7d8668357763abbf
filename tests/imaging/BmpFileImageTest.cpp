/*
 * Checks that BuildBmpFileImage and BuildBmpFileImageFromWords turn pixel rows into a complete
 * 24-bit BMP file held in a ByteBuffer. The header test reads every field back with Le16 and Le32,
 * then compares the stored rows against the source RGB: bottom-up, blue-green-red, with zero
 * padding. The words test uses the RGB builder's output as its reference, so any change to the
 * header or row layout has to keep both builders byte-identical. Zero, negative or oversized
 * sizes, short strides and null data must each give an empty buffer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestPictures.h"
#include "base/BmpRows.h"
#include "base/ByteOrder.h"
#include "imaging/BmpFileImage.h"

namespace qv::imaging {
namespace {

// stride and fileSize are the expected stored row length and total file length; the words test
// leaves them zero because it never reads them.
struct SnapshotSize {
  int width, height;
  std::size_t stride, fileSize;
};

TEST(BmpFileImage, HeaderFieldsAndLengthsFollowTheTable) {
  // Worked example: width 350 has 1050 pixel bytes a row, rounded up to the next multiple of four,
  // 1052; 1052 × 584 = 614,368, plus 54 header bytes, gives 614,422. Width 1 pads 3 bytes to 4,
  // giving 54 + 4 = 58.
  for (SnapshotSize s :
       {SnapshotSize{352, 584, 1056, 616'758}, SnapshotSize{350, 584, 1052, 614'422},
        SnapshotSize{1, 1, 4, 58}, SnapshotSize{3, 2, 12, 78}}) {
    std::vector<std::uint8_t> rgb = test::SmoothRgb(s.width, s.height);
    ByteBuffer f = BuildBmpFileImage(s.width, s.height, rgb.data(), s.width * 3);
    ASSERT_EQ(f.size(), s.fileSize) << s.width;
    EXPECT_EQ(BmpRowStride(std::uint64_t(s.width), 24), std::uint64_t(s.stride));
    const std::uint8_t* p = f.data();
    EXPECT_EQ(p[0], 'B');
    EXPECT_EQ(p[1], 'M');
    EXPECT_EQ(Le32(p + 2), s.fileSize);
    EXPECT_EQ(Le32(p + 6), 0u);  // both reserved words
    // 54 is 14 bytes of file header plus the 40-byte info header, with no colour table between
    // them and the pixels.
    EXPECT_EQ(Le32(p + 10), 54u);
    EXPECT_EQ(Le32(p + 14), 40u);
    EXPECT_EQ(Le32Signed(p + 18), s.width);
    EXPECT_EQ(Le32Signed(p + 22), s.height);
    EXPECT_EQ(Le16(p + 26), 1);
    EXPECT_EQ(Le16(p + 28), 24);
    EXPECT_EQ(Le32(p + 30), 0u);
    // The image size counts padding: stride times height, not width × 3 × height.
    EXPECT_EQ(Le32(p + 34), s.stride * s.height);
    // The four words from byte 38 to 53 (the two resolutions and the two colour counts) are all
    // expected to be zero.
    for (int at = 38; at < 54; at += 4) EXPECT_EQ(Le32(p + at), 0u) << at;

    // Bottom-up, blue-green-red, zero padding.
    for (int y = 0; y < s.height; ++y) {
      // A positive height means bottom-up storage, so source row y is stored row height − 1 − y.
      const std::uint8_t* row = p + 54 + (s.height - 1 - y) * s.stride;
      for (int x = 0; x < s.width; ++x) {
        const std::uint8_t* px = &rgb[(y * s.width + x) * 3];
        ASSERT_EQ(row[x * 3], px[2]);
        ASSERT_EQ(row[x * 3 + 1], px[1]);
        ASSERT_EQ(row[x * 3 + 2], px[0]);
      }
      // Each byte between width × 3 and the stride must be zero.
      for (std::size_t pad = s.width * 3; pad < s.stride; ++pad) ASSERT_EQ(row[pad], 0) << pad;
    }
  }
}

TEST(BmpFileImage, HonoursTheSourceStride) {
  // Two pixels a row in a 16-byte source stride: the extra bytes are not copied.
  std::vector<std::uint8_t> rgb(16 * 2, 0xEE);
  rgb[0] = 1, rgb[1] = 2, rgb[2] = 3;
  rgb[16] = 4, rgb[17] = 5, rgb[18] = 6;
  ByteBuffer f = BuildBmpFileImage(2, 2, rgb.data(), 16);
  // Two pixels give 6 bytes, padded to 8, times two rows: only 16 pixel bytes, so nothing past
  // each source row's first 6 bytes can reach the file.
  ASSERT_EQ(f.size(), 54u + 16);
  EXPECT_EQ(f[54], 6);  // bottom row first: source row 1
  EXPECT_EQ(f[56], 4);
  // The second pixel is the 0xEE fill from source bytes 19 to 21, still within 3 × width of the
  // row start.
  EXPECT_EQ(f[57], 0xEE);
  EXPECT_EQ(f[60], 0);  // padding
  EXPECT_EQ(f[61], 0);
  EXPECT_EQ(f[62], 3);  // then source row 0
  EXPECT_EQ(f[64], 1);
  // Byte 69 is the second padding byte of the top stored row, 62 + 6 + 1.
  EXPECT_EQ(f[69], 0);
}

// 32-bit words 0xFFRRGGBB in the machine's byte order, `stride` bytes a row,
// the bytes past each row's pixels 0xEE.
std::vector<std::uint8_t> WordRows(const std::vector<std::uint8_t>& rgb, int width, int height,
                                   std::size_t stride) {
  // The 0xEE fill marks the bytes past each row's pixels, so the comparison with the RGB file
  // would fail if the builder copied any of them.
  std::vector<std::uint8_t> words(stride * height, 0xEE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* px = &rgb[(std::size_t(y) * width + x) * 3];
      // Alpha is 0xFF, red is in bits 16–23, and blue is in the low byte; memcpy then stores the
      // word in native byte order.
      const std::uint32_t word =
          0xFF000000u | std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2];
      std::memcpy(&words[y * stride + std::size_t(x) * 4], &word, 4);
    }
  return words;
}

TEST(BmpFileImage, WordsGiveTheSameFileAsTheirRedGreenBlue) {
  // Widths whose stored rows have no padding (352, 4) and some (350, 1, 3);
  // word rows packed and with extra bytes after each row.
  for (SnapshotSize s :
       {SnapshotSize{352, 584, 0, 0}, SnapshotSize{350, 584, 0, 0}, SnapshotSize{1, 1, 0, 0},
        SnapshotSize{3, 2, 0, 0}, SnapshotSize{4, 3, 0, 0}}) {
    const std::vector<std::uint8_t> rgb = test::SmoothRgb(s.width, s.height);
    const ByteBuffer expected = BuildBmpFileImage(s.width, s.height, rgb.data(), s.width * 3);
    for (std::size_t extra : {std::size_t(0), std::size_t(8)}) {
      // With extra 8, every word row carries 8 unused bytes after its pixels.
      const std::size_t stride = std::size_t(s.width) * 4 + extra;
      const std::vector<std::uint8_t> words = WordRows(rgb, s.width, s.height, stride);
      EXPECT_EQ(BuildBmpFileImageFromWords(s.width, s.height, words.data(), (long long)stride),
                expected)
          << s.width << "x" << s.height << " +" << extra;
    }
  }
  std::vector<std::uint8_t> words(16);
  // A stride of 7 is less than the 8 bytes that two 4-byte words need.
  EXPECT_TRUE(BuildBmpFileImageFromWords(2, 2, words.data(), 7).empty());  // under 4 * width
  EXPECT_TRUE(BuildBmpFileImageFromWords(2, 2, nullptr, 8).empty());
  EXPECT_TRUE(BuildBmpFileImageFromWords(0, 2, words.data(), 8).empty());
}

TEST(BmpFileImage, RefusesEmptyAndImpossibleSizes) {
  std::vector<std::uint8_t> rgb(12);
  EXPECT_TRUE(BuildBmpFileImage(0, 1, rgb.data(), 3).empty());
  EXPECT_TRUE(BuildBmpFileImage(1, 0, rgb.data(), 3).empty());
  EXPECT_TRUE(BuildBmpFileImage(-5, 2, rgb.data(), 3).empty());
  EXPECT_TRUE(BuildBmpFileImage(2, 2, rgb.data(), 5).empty());  // stride under 3 * width
  EXPECT_TRUE(BuildBmpFileImage(2, 2, nullptr, 6).empty());
  // 300,000 bytes a row is already a multiple of four; times 100,000 rows that is 30,000,000,000
  // bytes, far past what the header's 32-bit size fields can record.
  EXPECT_TRUE(BuildBmpFileImage(100000, 100000, rgb.data(), 300000).empty());  // over 4 GiB
}

}  // namespace
}  // namespace qv::imaging
