// Why a picture could not be decoded for display: not recognised, damaged,
// or over the pixel budget, told apart for every kind that has a size.
#include <gtest/gtest.h>

#include <string>

#include "TestPictures.h"
#include "imaging/DisplayDecoders.h"

namespace qv::imaging {
namespace {

using namespace test;

std::vector<std::uint32_t> Grey(int count) { return std::vector<std::uint32_t>(count, 0x808080); }

TEST(DisplayDecodeError, NamesTheReasonForEachFailure) {
  const ByteBuffer jpeg = EncodeJpeg(40, 30, SmoothRgb(40, 30));
  const ByteBuffer bmp = MakeBmp(40, 30, Grey(40 * 30), {});
  const ByteBuffer pcx = MakePcx(40, 30, 8, 1, std::vector<std::uint32_t>(40 * 30, 1), {0, 0xffffff});
  struct Case {
    const char* what;
    ByteBuffer bytes;
    std::uint64_t budget;
    DisplayDecodeError error;
  };
  const Case cases[] = {
      {"a JPEG", jpeg, kMaxPicturePixels, DisplayDecodeError::None},
      {"a BMP", bmp, kMaxPicturePixels, DisplayDecodeError::None},
      {"words", ByteBuffer{'h', 'e', 'l', 'l', 'o', ' ', 'w'}, kMaxPicturePixels,
       DisplayDecodeError::NotRecognised},
      {"nothing", {}, kMaxPicturePixels, DisplayDecodeError::NotRecognised},
      {"a JPEG cut in its header", ByteBuffer(jpeg.begin(), jpeg.begin() + 40), kMaxPicturePixels,
       DisplayDecodeError::Damaged},
      {"a BMP cut in its header", ByteBuffer(bmp.begin(), bmp.begin() + 20), kMaxPicturePixels,
       DisplayDecodeError::Damaged},
      {"a JPEG claiming no height", ClaimingJpegSize(jpeg, 40, 0), kMaxPicturePixels,
       DisplayDecodeError::Damaged},
      // Each kind over a budget of 1,000 pixels (40 x 30 is 1,200).
      {"a JPEG over budget", jpeg, 1000, DisplayDecodeError::OverBudget},
      {"a BMP over budget", bmp, 1000, DisplayDecodeError::OverBudget},
      {"a PCX over budget", pcx, 1000, DisplayDecodeError::OverBudget},
      {"a PCX within budget", pcx, 1200, DisplayDecodeError::None},
      {"a JPEG claiming 60000 x 60000", ClaimingJpegSize(jpeg, 60000, 60000), kMaxPicturePixels,
       DisplayDecodeError::OverBudget},
  };
  for (const Case& c : cases) {
    const DisplayDecode decoded = DecodePictureWithinBudget(c.bytes, 0, 0, c.budget);
    EXPECT_EQ(decoded.error, c.error) << c.what;
    EXPECT_EQ(decoded.picture.has_value(), c.error == DisplayDecodeError::None) << c.what;
  }
}

}  // namespace
}  // namespace qv::imaging
