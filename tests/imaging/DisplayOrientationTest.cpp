// JPEG pictures with an EXIF Orientation tag are shown upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "TestPictures.h"
#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

using test::EncodeJpeg;
using test::ExifSegment;
using test::WithSegment;

enum Colour { Red, Green, Blue, White };

// 32 x 80 (taller than the decoder's band of rows), one flat 16 x 40 quarter
// a colour: red top left, green top right, blue bottom left, white bottom
// right.
ByteBuffer CornersJpeg() {
  static const std::uint8_t kRgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t* c = kRgb[(y >= 40 ? 2 : 0) + (x >= 16 ? 1 : 0)];
      pixels.insert(pixels.end(), c, c + 3);
    }
  return EncodeJpeg(32, 80, pixels, {100, false, 3});
}

Colour ColourAt(const Raster& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + x) * 3];
  if (p[0] > 200 && p[1] > 200 && p[2] > 200) return White;
  if (p[0] > 200) return Red;
  if (p[1] > 200) return Green;
  return Blue;
}

// The stored pixel that upright pixel (x, y) shows, from the tag's meaning:
// where the stored picture's first row and first column end up.
std::pair<int, int> StoredPixel(unsigned orientation, int x, int y, int w, int h) {
  switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    case 8: return {w - 1 - y, x};
    default: return {x, y};
  }
}

struct OrientationCase {
  unsigned orientation;
  std::array<Colour, 4> corners;  // top left, top right, bottom left, bottom right
};

TEST(DisplayOrientation, EachOfTheEightValuesIsShownUpright) {
  const std::vector<OrientationCase> cases = {
      {1, {Red, Green, Blue, White}}, {2, {Green, Red, White, Blue}},
      {3, {White, Blue, Green, Red}}, {4, {Blue, White, Red, Green}},
      {5, {Red, Blue, Green, White}}, {6, {Blue, Red, White, Green}},
      {7, {White, Green, Blue, Red}}, {8, {Green, White, Red, Blue}},
  };
  const ByteBuffer plain = CornersJpeg();
  const auto stored = DecodePictureForDisplay(plain);
  ASSERT_TRUE(stored);
  for (bool bigEndian : {false, true}) {
    for (const auto& c : cases) {
      auto picture =
          DecodePictureForDisplay(WithSegment(plain, ExifSegment(c.orientation, bigEndian)));
      ASSERT_TRUE(picture) << c.orientation;
      const Raster& image = picture->image;
      const bool turned = c.orientation >= 5;
      ASSERT_EQ(image.width, turned ? 80 : 32) << c.orientation;
      ASSERT_EQ(image.height, turned ? 32 : 80) << c.orientation;
      EXPECT_EQ(image.ownWidth, image.width);
      const int r = image.width - 2, b = image.height - 2;
      const std::array<Colour, 4> seen = {ColourAt(image, 1, 1), ColourAt(image, r, 1),
                                          ColourAt(image, 1, b), ColourAt(image, r, b)};
      EXPECT_EQ(seen, c.corners) << "orientation " << c.orientation << (bigEndian ? " MM" : " II");
      // Every pixel, not just the corners, against the picture as stored.
      int wrong = 0;
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
          auto [sx, sy] = StoredPixel(c.orientation, x, y, 32, 80);
          const std::uint8_t* got = &image.pixels[(std::size_t(y) * image.width + x) * 3];
          const std::uint8_t* want = &stored->image.pixels[(std::size_t(sy) * 32 + sx) * 3];
          wrong += !std::equal(got, got + 3, want);
        }
      EXPECT_EQ(wrong, 0) << "orientation " << c.orientation;
    }
  }
}

TEST(DisplayOrientation, MissingOrInvalidTagsLeaveThePictureAsStored) {
  const ByteBuffer plain = CornersJpeg();
  ByteBuffer notExif = ExifSegment(6, false);
  notExif[4] = 'X';  // "Xxif": some other APP1
  ByteBuffer cut = ExifSegment(6, false);
  cut.resize(14);
  cut[3] = 12;
  const std::vector<std::pair<const char*, ByteBuffer>> cases = {
      {"no APP1", plain},
      {"orientation 0", WithSegment(plain, ExifSegment(0, false))},
      {"orientation 9", WithSegment(plain, ExifSegment(9, true))},
      {"other APP1", WithSegment(plain, notExif)},
      {"cut-short Exif", WithSegment(plain, cut)},
  };
  for (const auto& [name, bytes] : cases) {
    auto picture = DecodePictureForDisplay(bytes);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->image.width, 32) << name;
    EXPECT_EQ(ColourAt(picture->image, 1, 1), Red) << name;
  }
}

TEST(DisplayOrientation, ScaledDecodingCoversTheDrawnSizeOfTheUprightPicture) {
  // Stored 4000 x 1000, shown 1000 x 4000: drawn at 342 x 574 it needs half
  // size (500 x 2000), where the stored shape alone would ask for full size.
  std::vector<std::uint8_t> pixels(4000 * 1000 * 3, 90);
  const ByteBuffer jpeg = WithSegment(EncodeJpeg(4000, 1000, pixels, {50, false, 3}),
                                      ExifSegment(6, false));
  auto picture = DecodePictureForDisplay(jpeg, 342, 574);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->image.width, 500);
  EXPECT_EQ(picture->image.height, 2000);
  EXPECT_EQ(picture->image.ownWidth, 1000);
  EXPECT_EQ(picture->image.ownHeight, 4000);
}

TEST(DisplayOrientation, TheConverterReadsThePictureAsStored) {
  const ByteBuffer jpeg = WithSegment(CornersJpeg(), ExifSegment(6, false));
  MemorySource source(jpeg);
  Raster raster;
  ASSERT_TRUE(ReadConverterSource(source, kMaxPicturePixels, raster));
  EXPECT_EQ(raster.width, 32);
  EXPECT_EQ(raster.height, 80);
}

}  // namespace
}  // namespace qv::imaging
