/*
 * Checks the JPEG path of DecodePictureForDisplay. Decoded pixels are compared with
 * test::DecodeJpegReference, with grey pictures widened to RGB by ExpectedRgb. Further tests cover
 * equal grey channels, Adobe CMYK, truncated files that still show their decoded top rows, broken
 * streams, and sizes past the pixel budget. Given a drawn size, a large picture decodes at a
 * reduced scale that still covers that size, while ownWidth and ownHeight keep the picture's full
 * size for placement.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/PictureDecoder.h"
#include "TestPictures.h"

namespace qv::imaging {
namespace {

using test::ClaimingJpegSize;
using test::DecodeJpegReference;
using test::EncodeJpeg;
using test::JpegOptions;
using test::SmoothRgb;

// Our RGB view of libjpeg's default decode: grey widened, RGB as is.
std::vector<std::uint8_t> ExpectedRgb(const test::ReferenceDecode& ref) {
  // Three-component references already hold RGB triples and are returned unchanged.
  if (ref.components == 3) return ref.pixels;
  std::vector<std::uint8_t> rgb;
  for (std::uint8_t g : ref.pixels) rgb.insert(rgb.end(), {g, g, g});
  return rgb;
}

struct JpegCase {
  const char* name;
  int width, height;
  JpegOptions options;
};

TEST(DisplayJpeg, DecodesLikeLibjpegDefaults) {
  const std::vector<JpegCase> cases = {
      {"colour baseline", 97, 61, {90, false, 3}},
      {"colour progressive", 64, 130, {75, true, 3}},
      {"grey", 33, 17, {90, false, 1}},
      {"grey progressive", 40, 41, {60, true, 1}},
      {"one pixel", 1, 1, {90, false, 3}},
      {"past one 4096-byte chunk", 300, 200, {100, false, 3}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> pixels = SmoothRgb(c.width, c.height);
    // Grey cases keep only the first channel of each SmoothRgb pixel as their one sample.
    if (c.options.components == 1) {
      std::vector<std::uint8_t> grey;
      for (std::size_t i = 0; i < pixels.size(); i += 3) grey.push_back(pixels[i]);
      pixels = grey;
    }
    ByteBuffer jpeg = EncodeJpeg(c.width, c.height, pixels, c.options);
    auto picture = DecodePictureForDisplay(jpeg);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->kind, PictureKind::Jpeg);
    EXPECT_EQ(picture->image.width, c.width) << c.name;
    EXPECT_EQ(picture->image.height, c.height) << c.name;
    EXPECT_EQ(test::Bytes(picture->image.pixels), ExpectedRgb(DecodeJpegReference(jpeg))) << c.name;
  }
}

TEST(DisplayJpeg, GreyComesOutWithEqualChannels) {
  std::vector<std::uint8_t> grey(20 * 10);
  // The values run 0 to 199, so every pixel has a distinct level and the equality check sees many
  // values.
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = std::uint8_t(i);
  auto picture = DecodePictureForDisplay(EncodeJpeg(20, 10, grey, {90, false, 1}));
  ASSERT_TRUE(picture);
  const auto& p = picture->image.pixels;
  for (std::size_t i = 0; i < p.size(); i += 3) {
    ASSERT_EQ(p[i], p[i + 1]);
    ASSERT_EQ(p[i], p[i + 2]);
  }
}

TEST(DisplayJpeg, CutOffPictureShowsItsDecodedPart) {
  const int w = 64, h = 256;
  ByteBuffer jpeg = EncodeJpeg(w, h, SmoothRgb(w, h), {95, false, 3});
  auto full = DecodePictureForDisplay(jpeg);
  ASSERT_TRUE(full);
  // Half the bytes still hold the header and the first scan rows; the decoder is expected to
  // return the full 64 × 256 raster, with undecoded rows differing from the whole picture.
  ByteBuffer cut(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
  auto part = DecodePictureForDisplay(cut);
  ASSERT_TRUE(part);
  ASSERT_EQ(part->image.width, w);
  ASSERT_EQ(part->image.height, h);
  // The top rows match the whole picture's; the bottom rows do not.
  const std::size_t row = w * 3;
  EXPECT_TRUE(std::equal(part->image.pixels.begin(), part->image.pixels.begin() + 32 * row,
                         full->image.pixels.begin()));
  EXPECT_FALSE(std::equal(part->image.pixels.end() - 32 * row, part->image.pixels.end(),
                          full->image.pixels.end() - 32 * row));
}

TEST(DisplayJpeg, CmykWithAdobeMarkerBecomesRgb) {
  // Adobe's inverted CMYK: 255 means no ink. Red = no cyan, full magenta and
  // yellow, no black; white = no ink at all.
  const int w = 16, h = 16;
  std::vector<std::uint8_t> cmyk;
  for (int i = 0; i < w * h; ++i) {
    bool red = (i % w) < w / 2;
    // Every pixel has C and K at 255, no ink; red pixels set M and Y to 0, full ink, and white
    // pixels set them to 255.
    cmyk.insert(cmyk.end(), {255, std::uint8_t(red ? 0 : 255), std::uint8_t(red ? 0 : 255), 255});
  }
  auto picture = DecodePictureForDisplay(EncodeJpeg(w, h, cmyk, {100, false, 4}));
  ASSERT_TRUE(picture);
  const auto& p = picture->image.pixels;
  // Row 8, columns 2 and 13, stay away from the colour edge at column 8; the 240 and 15 thresholds
  // leave room for lossy error.
  const std::uint8_t* left = &p[(8 * w + 2) * 3];
  const std::uint8_t* right = &p[(8 * w + 13) * 3];
  EXPECT_GT(left[0], 240);
  EXPECT_LT(left[1], 15);
  EXPECT_LT(left[2], 15);
  EXPECT_GT(right[0], 240);
  EXPECT_GT(right[1], 240);
  EXPECT_GT(right[2], 240);
}

TEST(DisplayJpeg, BrokenStreamsGiveNoPicture) {
  ByteBuffer good = EncodeJpeg(8, 8, SmoothRgb(8, 8));
  std::vector<std::pair<const char*, ByteBuffer>> cases;
  ByteBuffer garbage = {0xFF, 0xD8};
  // Bytes from i × 37 + 11 follow a start-of-image marker, so the stream is recognised as JPEG but
  // cannot be parsed.
  for (int i = 0; i < 5000; ++i) garbage.push_back(std::uint8_t(i * 37 + 11));
  cases.push_back({"garbage after SOI", garbage});
  cases.push_back({"SOI then EOI", {0xFF, 0xD8, 0xFF, 0xD9, 0, 0}});
  cases.push_back({"header cut before the frame", ByteBuffer(good.begin(), good.begin() + 30)});
  // ClaimingJpegSize rewrites the size the frame declares while leaving the rest of the stream
  // unchanged.
  cases.push_back({"zero width", ClaimingJpegSize(good, 0, 8)});
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodePictureForDisplay(bytes)) << name;
}

TEST(DisplayJpeg, RefusesAPictureOverThePixelBudget) {
  // 60000 x 60000 declared in a small file: refused before any pixel memory.
  const ByteBuffer jpeg = ClaimingJpegSize(EncodeJpeg(8, 8, SmoothRgb(8, 8)), 60000, 60000);
  EXPECT_FALSE(DecodePictureForDisplay(jpeg));
}

struct ScaleCase {
  int width, height, drawWidth, drawHeight, expectWidth, expectHeight;
};

TEST(DisplayJpeg, LargePicturesDrawnSmallerDecodeScaledButNeverBelowTheDrawnSize) {
  // The chosen scale is the smallest of 1, 1/2, 1/4 and 1/8 that keeps both sides at or above the
  // drawn size. For 1600 × 1000, half gives 800 × 500, and 500 < 574 forces full size. For 2400 ×
  // 2400, an eighth gives 300 < 342, while a quarter gives 600. For 580 × 978, half gives 290 <
  // 342. For 800 × 800 drawn at 400 × 400, half gives exactly 400, and equal is accepted.
  const std::vector<ScaleCase> cases = {
      {1600, 1000, 342, 574, 1600, 1000},  // height: half would be below 574
      {2400, 2400, 342, 574, 600, 600},    // a quarter covers it
      {4000, 6000, 342, 574, 500, 750},    // an eighth covers it
      {580, 978, 342, 574, 580, 978},      // the built-in picture: full size
      {800, 800, 0, 0, 800, 800},          // no drawn size given
      {800, 800, 400, 400, 400, 400},      // exactly half
  };
  for (const auto& c : cases) {
    ByteBuffer jpeg = EncodeJpeg(c.width, c.height, SmoothRgb(c.width, c.height), {80, false, 3});
    auto picture = DecodePictureForDisplay(jpeg, c.drawWidth, c.drawHeight);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.width, c.expectWidth) << c.width << "x" << c.height;
    EXPECT_EQ(picture->image.height, c.expectHeight) << c.width << "x" << c.height;
    // The buffer must hold exactly three bytes for each decoded pixel, not each pixel of the full
    // picture.
    EXPECT_EQ(picture->image.pixels.size(), std::size_t(c.expectWidth) * c.expectHeight * 3);
    // Placement goes by the picture's own size, whatever the decoded size.
    EXPECT_EQ(picture->image.ownWidth, c.width);
    EXPECT_EQ(picture->image.ownHeight, c.height);
    // A scaled decode is the same picture, only smaller.
    const auto& p = picture->image.pixels;
    const std::uint8_t* bottomRight = &p[p.size() - 3];
    // The last pixel must keep high red and green at every scale, so a scaled decode must still
    // reach the picture's bottom-right corner.
    EXPECT_GT(bottomRight[0], 230);
    EXPECT_GT(bottomRight[1], 230);
  }
}

}  // namespace
}  // namespace qv::imaging
