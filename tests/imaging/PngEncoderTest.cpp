#include <gtest/gtest.h>
#include <png.h>

#include "TestPictures.h"
#include "imaging/BmpFileImage.h"
#include "imaging/PngEncoder.h"

namespace qv::imaging {
namespace {

// libpng's own decode of the file, as 8-bit RGB; empty when it refuses it.
struct Decoded {
  int width = 0, height = 0;
  png_uint_32 format = 0;
  std::vector<std::uint8_t> rgb;
};

Decoded DecodeWithLibpng(const ByteBuffer& file) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
  const png_uint_32 fileFormat = image.format;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return d;
  d.width = int(image.width);
  d.height = int(image.height);
  d.format = fileFormat;
  d.rgb = std::move(rgb);
  return d;
}

TEST(PngEncoder, RgbRowsComeBackExactly) {
  // Odd widths and a source stride wider than the row: padding is never encoded.
  struct Case {
    int width, height, extraStride;
  };
  for (Case c : {Case{1, 1, 0}, Case{3, 2, 5}, Case{352, 584, 0}, Case{33, 7, 1}}) {
    const long long stride = 3LL * c.width + c.extraStride;
    std::vector<std::uint8_t> packed = test::SmoothRgb(c.width, c.height, c.width);
    std::vector<std::uint8_t> source(std::size_t(stride) * c.height, 0xEE);
    for (int y = 0; y < c.height; ++y)
      std::copy_n(&packed[std::size_t(y) * c.width * 3], c.width * 3, &source[y * stride]);

    Decoded d = DecodeWithLibpng(EncodePng(c.width, c.height, source.data(), stride));
    ASSERT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.format, png_uint_32(PNG_FORMAT_RGB)) << "no alpha, no palette, colour";
    EXPECT_EQ(d.rgb, packed) << c.width << "x" << c.height;
  }
}

TEST(PngEncoder, BmpFileImagesKeepTheirPixelsAndRowOrder) {
  constexpr int kWidth = 5, kHeight = 3;
  const std::vector<std::uint8_t> rgb = test::SmoothRgb(kWidth, kHeight, 9);
  test::BmpOptions topDown;
  topDown.topDown = true;
  test::BmpOptions core;
  core.headerSize = 12;
  struct Case {
    const char* name;
    ByteBuffer bmp;
  };
  const Case cases[] = {
      {"snapshot", BuildBmpFileImage(kWidth, kHeight, rgb.data(), kWidth * 3)},
      {"top-down", test::MakeBmp(kWidth, kHeight, test::PackedColours(rgb), topDown)},
      {"core header", test::MakeBmp(kWidth, kHeight, test::PackedColours(rgb), core)},
  };
  for (const Case& c : cases) {
    Decoded d = DecodeWithLibpng(EncodePngFromBmp(c.bmp));
    ASSERT_EQ(d.width, kWidth) << c.name;
    EXPECT_EQ(d.height, kHeight) << c.name;
    EXPECT_EQ(d.rgb, rgb) << c.name;
  }
}

TEST(PngEncoder, RefusesWhatItCannotEncode) {
  std::vector<std::uint8_t> rgb(12);
  EXPECT_TRUE(EncodePng(0, 1, rgb.data(), 3).empty());
  EXPECT_TRUE(EncodePng(1, -1, rgb.data(), 3).empty());
  EXPECT_TRUE(EncodePng(2, 2, rgb.data(), 5).empty());  // stride under a row
  EXPECT_TRUE(EncodePng(1, 1, nullptr, 3).empty());

  const std::vector<std::uint32_t> four(4, 0x123456);
  const ByteBuffer good = test::MakeBmp(2, 2, four, {});
  ASSERT_FALSE(EncodePngFromBmp(good).empty());
  ByteBuffer notBmp = good;
  notBmp[0] = 'X';
  test::BmpOptions eightBits;
  eightBits.bits = 8;
  eightBits.palette = {0, 0xFFFFFF};
  test::BmpOptions rle;
  rle.compression = 1;
  ByteBuffer truncated(good.begin(), good.end() - 1);
  ByteBuffer pixelsPastTheEnd = good;
  pixelsPastTheEnd[10] = 0xFF;  // bfOffBits beyond the file
  for (const ByteBuffer& bad :
       {notBmp, test::MakeBmp(2, 2, {0, 1, 1, 0}, eightBits), test::MakeBmp(2, 2, four, rle),
        truncated, pixelsPastTheEnd, ByteBuffer(good.begin(), good.begin() + 20), ByteBuffer{}})
    EXPECT_TRUE(EncodePngFromBmp(bad).empty()) << bad.size();
}

}  // namespace
}  // namespace qv::imaging
