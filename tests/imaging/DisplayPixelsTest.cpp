// The picture box's 32-bit words hold exactly the colours of the red, green,
// blue decode, pixel for pixel: what is drawn and saved must not change with
// the form the pixels are held in.
#include <gtest/gtest.h>

#include <cstring>

#include "TestPictures.h"
#include "imaging/PictureDecoder.h"

namespace qv::imaging {
namespace {

using test::EncodeJpeg;
using test::ExifSegment;
using test::MakeBmp;
using test::MakePcx;
using test::PackedColours;
using test::SmoothRgb;
using test::WithSegment;

// One picture to decode both ways: its bytes and the draw size given to both decodes. The width
// and height default to zero, and only the half-size case sets them, to 342 x 574.
struct PixelsCase {
  const char* name;
  ByteBuffer bytes;
  int drawWidth = 0, drawHeight = 0;
};

// Keeps the first byte of every three-byte pixel. A 45 x 70 RGB buffer of 9450 bytes becomes 3150
// one-channel bytes, which suits an encode with 1 component.
std::vector<std::uint8_t> Grey(const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> grey;
  for (std::size_t i = 0; i < rgb.size(); i += 3) grey.push_back(rgb[i]);
  return grey;
}

// Copies each pixel's three bytes and adds a fourth of 255 - red / 4, so red 200 gives 205. This
// gives four bytes a pixel for the 4-component encode.
std::vector<std::uint8_t> Cmyk(const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> cmyk;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    cmyk.insert(cmyk.end(), {rgb[i], rgb[i + 1], rgb[i + 2], std::uint8_t(255 - rgb[i] / 4)});
  return cmyk;
}

std::vector<PixelsCase> Cases() {
  // `plain` is built once and reused by the turned, upside-down and cut-short cases. Each of those
  // differs from it only by the added segment, or by keeping two thirds of its bytes.
  const std::vector<std::uint8_t> small = SmoothRgb(45, 70, 1), large = SmoothRgb(700, 1200, 2);
  const ByteBuffer plain = EncodeJpeg(45, 70, small, {85, false, 3});
  return {
      {"JPEG baseline", plain},
      {"JPEG progressive", EncodeJpeg(45, 70, small, {60, true, 3})},
      {"JPEG grey", EncodeJpeg(45, 70, Grey(small), {90, false, 1})},
      {"JPEG CMYK", EncodeJpeg(45, 70, Cmyk(small), {90, false, 4})},
      {"JPEG turned (6)", WithSegment(plain, ExifSegment(6, false))},
      {"JPEG upside down (3)", WithSegment(plain, ExifSegment(3, true))},
      {"JPEG cut short", ByteBuffer(plain.begin(), plain.begin() + plain.size() * 2 / 3)},
      {"JPEG decoded at half size", EncodeJpeg(700, 1200, large, {80, false, 3}), 342, 574},
      {"BMP 24 bits", MakeBmp(45, 70, PackedColours(small), {})},
      {"BMP 8 bits",
       MakeBmp(3, 2, {0, 1, 2, 2, 1, 0}, {8, false, 0, 40, {0x102030, 0xA0B0C0, 0xFF}, 3})},
      {"PCX 24 bits", MakePcx(45, 70, 8, 3, PackedColours(small))},
  };
}

TEST(DisplayPixels, WordsHoldTheSameColoursAsRedGreenBlue) {
  for (const PixelsCase& c : Cases()) {
    // The same bytes and draw size are decoded twice: once in the default three-byte form, and
    // once as XrgbWords. That way any difference can come only from the pixel form.
    const auto rgb = DecodePictureForDisplay(c.bytes, c.drawWidth, c.drawHeight);
    const auto words =
        DecodePictureForDisplay(c.bytes, c.drawWidth, c.drawHeight, DisplayPixels::XrgbWords);
    ASSERT_TRUE(rgb && words) << c.name;
    const Raster &a = rgb->image, &b = words->image;
    ASSERT_EQ(a.components, 3) << c.name;
    ASSERT_EQ(b.components, 4) << c.name;
    ASSERT_EQ(b.width, a.width) << c.name;
    ASSERT_EQ(b.height, a.height) << c.name;
    EXPECT_EQ(b.ownWidth, a.ownWidth) << c.name;
    EXPECT_EQ(b.ownHeight, a.ownHeight) << c.name;
    // The words are packed with no row padding: 4 bytes for each of the width * height pixels of
    // the RGB decode.
    ASSERT_EQ(b.pixels.size(), std::size_t(a.width) * a.height * 4) << c.name;
    // Mismatches are counted rather than asserted pixel by pixel, so a wrong case gives one
    // failure instead of thousands.
    int wrong = 0;
    for (std::size_t i = 0; i < std::size_t(a.width) * a.height; ++i) {
      std::uint32_t word;
      // memcpy reads the word in host byte order without an unaligned access. Pixel (0x12, 0x34,
      // 0x56) must read 0xFF123456: 0xFF on top, then red, green and blue.
      std::memcpy(&word, &b.pixels[i * 4], 4);
      const std::uint8_t* p = &a.pixels[i * 3];
      wrong += word != (0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

}  // namespace
}  // namespace qv::imaging
