// Files that claim far more picture than they hold: each is refused (display:
// no picture; converter: unreadable) before it costs more than its size
// warrants, while real pictures of the same kinds still decode.
#include <gtest/gtest.h>

#include <optional>

#include <png.h>

#include "HostilePictures.h"
#include "TestPictures.h"
#include "imaging/JpegConverter.h"
#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

using namespace test;

// The converter's picture work on the file's bytes, as the save's conversion
// asks for it.
// The error; none when converted.
std::optional<ImagingError> Convert(const ByteBuffer& bytes) {
  MemorySource source(bytes);
  const ImagingResult<ByteBuffer> jpeg = ConvertPictureToJpeg(source, {false, 30, true, 0});
  if (jpeg) {
    EXPECT_FALSE(jpeg->empty());
  }
  return jpeg ? std::nullopt : std::optional<ImagingError>(jpeg.error());
}

// Refused as a source: not read, not an encoder that stopped.
bool Unreadable(const std::optional<ImagingError>& error) {
  return error && *error != ImagingError::EncoderFailed;
}

struct BombCase {
  const char* name;
  ByteBuffer bytes;
  bool displayable;  // a kind the picture box decodes
};

TEST(HostilePictures, BombsAreRefusedForDisplayAndByTheConverter) {
  const std::vector<BombCase> cases = {
      {"grey scan bomb", MakeScanBombJpeg(10000, 10000, 1, 500), true},
      {"colour scan bomb", MakeScanBombJpeg(10000, 10000, 3, 500), true},
      {"CMYK scan bomb", MakeScanBombJpeg(10000, 10000, 4, 500), true},
      // Short enough for its coefficients to be allowed: the work limit stops it.
      {"scan bomb within memory", MakeScanBombJpeg(1000, 1000, 3, 500), true},
      {"scan bomb padded to look honest", MakeScanBombJpeg(4000, 4000, 1, 500, 40000), true},
      {"PNG 100,000,000 x 1", MakeClaimingPng(100'000'000, 1, true), false},
      {"PNG 1 x 100,000,000", MakeClaimingPng(1, 100'000'000, false), false},
      {"PNG 10000 x 10000", MakeClaimingPng(10000, 10000, false), false},
      {"TIFF 10000 x 10000 raw", MakeClaimingTiff(10000, 10000, 1, 300), false},
      {"TIFF 10000 x 10000 deflated", MakeClaimingTiff(10000, 10000, 8, 300), false},
      {"PCX 10000 x 10000", MakeClaimingPcx(10000, 10000, 400), true},
      {"icon 10000 x 10000", MakeClaimingIcon(), true},
  };
  for (const auto& c : cases) {
    if (c.displayable) {
      EXPECT_FALSE(DecodePictureForDisplay(c.bytes, 342, 574)) << c.name;
      EXPECT_FALSE(DecodePictureForDisplay(c.bytes)) << c.name;
    }
    EXPECT_TRUE(Unreadable(Convert(c.bytes))) << c.name;
  }
}

TEST(HostilePictures, PicturesThatHoldWhatTheyClaimStillDecode) {
  // A few empty scans are no bomb: the picture decodes (to mid grey).
  auto fewScans = DecodePictureForDisplay(MakeScanBombJpeg(64, 48, 3, 9));
  ASSERT_TRUE(fewScans);
  EXPECT_EQ(fewScans->image.width, 64);
  EXPECT_EQ(fewScans->image.height, 48);

  // A flat 4000 x 4000 PNG deflates to a few kilobytes, and is honest.
  std::vector<std::uint8_t> flat(4000 * 4000, 200);
  ByteBuffer png = MakePng(4000, 4000, PNG_COLOR_TYPE_GRAY, 8, flat);
  ASSERT_LT(png.size(), 64u * 1024);
  MemorySource source(png);
  Raster raster;
  ASSERT_TRUE(ReadConverterSource(source, kMaxPicturePixels, raster));
  EXPECT_EQ(raster.width, 4000);
  EXPECT_EQ(raster.pixels[raster.pixels.size() - 1], 200);

  // Text chunks are skipped, not unpacked, and the picture still decodes.
  ByteBuffer withText = MakeTextBombPng(2, 1 << 20);
  MemorySource textSource(withText);
  ASSERT_TRUE(ReadConverterSource(textSource, kMaxPicturePixels, raster));
  EXPECT_EQ(test::Bytes(raster.pixels), std::vector<std::uint8_t>(64, 128));

  // A TIFF whose strip holds every byte it claims.
  ByteBuffer tiff = MakeClaimingTiff(40, 30, 1, 40 * 30 * 3);
  MemorySource tiffSource(tiff);
  ASSERT_TRUE(ReadConverterSource(tiffSource, kMaxPicturePixels, raster));
  EXPECT_EQ(raster.width, 40);
  EXPECT_EQ(raster.height, 30);

  // Maximal runs are enough for a PCX of 126 bytes a row, two pairs a row.
  auto pcx = DecodePictureForDisplay(MakeClaimingPcx(126, 50, 200));
  ASSERT_TRUE(pcx);
  EXPECT_EQ(pcx->image.height, 50);
}

TEST(HostilePictures, ABaselineFileFarTooShortIsShownCutOffButNotConverted) {
  // An 8 x 8 picture whose frame header claims 10000 x 10000.
  const ByteBuffer jpeg = ClaimingJpegSize(EncodeJpeg(8, 8, SmoothRgb(8, 8)), 10000, 10000);
  auto shown = DecodePictureForDisplay(jpeg, 342, 574);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->image.width, 1250);
  EXPECT_EQ(shown->image.ownWidth, 10000);
  EXPECT_TRUE(Unreadable(Convert(jpeg)));
}

TEST(HostilePictures, ProgressiveScansOfARealEncoderStayWithinTheWorkLimit) {
  // libjpeg's own progressive script, colour and grey, cut short too.
  for (int components : {1, 3}) {
    std::vector<std::uint8_t> pixels = SmoothRgb(320, 240);
    if (components == 1) pixels.resize(320 * 240);
    ByteBuffer jpeg = EncodeJpeg(320, 240, pixels, {90, true, components});
    EXPECT_TRUE(DecodePictureForDisplay(jpeg)) << components;
    EXPECT_EQ(Convert(jpeg), std::nullopt) << components;
    jpeg.resize(jpeg.size() / 2);
    EXPECT_TRUE(DecodePictureForDisplay(jpeg)) << components;
  }
}

}  // namespace
}  // namespace qv::imaging
