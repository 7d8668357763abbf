/*
 * Encodes 24-bit BMP file images to PNG with EncodePngFromBmp and checks each result by decoding
 * it with libpng's simplified API. The width, the height, the file's own format and every RGB byte
 * are compared. Snapshots built by BuildBmpFileImage and each of the test row layouts must come
 * back exactly. BMPs of other depths, run-length coded ones or malformed ones are refused: with
 * NotThisFormat when the header does not fit, and with Damaged when the file is too short for what
 * it claims.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "TestPictures.h"
#include "imaging/BmpFileImage.h"
#include "imaging/PngEncoder.h"

namespace qv::imaging {
namespace {

// libpng's own decode of the file, as 8-bit RGB; empty when it refuses it.
struct Decoded {
  // These fields stay zero and empty when libpng refuses the file, so the width assertion fails
  // before the pixels are compared.
  int width = 0, height = 0;
  png_uint_32 format = 0;
  std::vector<std::uint8_t> rgb;
};

Decoded DecodeWithLibpng(const ByteBuffer& file) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
  // The format the file declares is kept before it is overwritten. The test can then check that
  // the file itself is plain RGB, while still reading the pixels as 8-bit RGB.
  const png_uint_32 fileFormat = image.format;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE uses the format just set, 3 bytes a pixel. The row stride of 0 in the finish
  // call means the rows are packed.
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return d;
  d.width = int(image.width);
  d.height = int(image.height);
  d.format = fileFormat;
  d.rgb = std::move(rgb);
  return d;
}

TEST(PngEncoder, SnapshotPixelsComeBackExactly) {
  // Odd widths pad the BMP's rows: the padding is never encoded.
  struct Case {
    int width, height;
  };
  // Widths 1, 3 and 33 give rows of 3, 9 and 99 bytes, which the BMP pads to 4, 12 and 100. A
  // width of 352 gives 1056 bytes, already a multiple of 4.
  for (Case c : {Case{1, 1}, Case{3, 2}, Case{352, 584}, Case{33, 7}}) {
    const std::vector<std::uint8_t> rgb = test::SmoothRgb(c.width, c.height, c.width);
    const ByteBuffer bmp = BuildBmpFileImage(c.width, c.height, rgb.data(), c.width * 3);
    Decoded d = DecodeWithLibpng(EncodePngFromBmp(bmp).value());
    ASSERT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.format, png_uint_32(PNG_FORMAT_RGB)) << "no alpha, no palette, colour";
    EXPECT_EQ(d.rgb, rgb) << c.width << "x" << c.height;
  }
}

TEST(PngEncoder, BmpFileImagesKeepTheirPixelsAndRowOrder) {
  constexpr int kWidth = 5, kHeight = 3;
  const std::vector<std::uint8_t> rgb = test::SmoothRgb(kWidth, kHeight, 9);
  // Every layout holds the same pixels, so each must decode to the same top-down rgb.
  for (const test::NamedBmp& c : test::Bmp24RowLayouts(kWidth, kHeight, rgb)) {
    Decoded d = DecodeWithLibpng(EncodePngFromBmp(c.bmp).value());
    ASSERT_EQ(d.width, kWidth) << c.name;
    EXPECT_EQ(d.height, kHeight) << c.name;
    EXPECT_EQ(d.rgb, rgb) << c.name;
  }
}

TEST(PngEncoder, RefusesWhatItCannotEncode) {
  const std::vector<std::uint32_t> four(4, 0x123456);
  const ByteBuffer good = test::MakeBmp(2, 2, four, {});
  ASSERT_TRUE(EncodePngFromBmp(good));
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
  struct Case {
    const char* what;
    ByteBuffer bytes;
    ImagingError error;
  };
  // A header that does not fit gives NotThisFormat, including an empty buffer and a buffer of only
  // 20 bytes. A fitting header whose pixels lie beyond the bytes given gives Damaged.
  const Case cases[] = {
      {"no BMP", notBmp, ImagingError::NotThisFormat},
      {"8 bits", test::MakeBmp(2, 2, {0, 1, 1, 0}, eightBits), ImagingError::NotThisFormat},
      {"run-length coded", test::MakeBmp(2, 2, four, rle), ImagingError::NotThisFormat},
      {"header only", ByteBuffer(good.begin(), good.begin() + 20), ImagingError::NotThisFormat},
      {"nothing", ByteBuffer{}, ImagingError::NotThisFormat},
      {"cut short", truncated, ImagingError::Damaged},
      {"pixels past the end", pixelsPastTheEnd, ImagingError::Damaged},
  };
  for (const Case& c : cases) {
    const ImagingResult<ByteBuffer> png = EncodePngFromBmp(c.bytes);
    ASSERT_FALSE(png) << c.what;
    EXPECT_EQ(png.error(), c.error) << c.what;
  }
}

}  // namespace
}  // namespace qv::imaging
