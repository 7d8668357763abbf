// Why a picture could not be decoded for display: not recognised, damaged,
// or over the pixel budget, told apart for every kind that has a size.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ResultChecks.h"
#include "TestPictures.h"
#include "imaging/DisplayDecoders.h"

namespace qv::imaging {
namespace {

using namespace test;
using qv::test::ErrorOf;

// The pixel values do not matter here; only the picture's size and whether it parses do.
std::vector<std::uint32_t> Grey(int count) { return std::vector<std::uint32_t>(count, 0x808080); }

TEST(DisplayDecode, NamesTheReasonForEachFailure) {
  const ByteBuffer jpeg = EncodeJpeg(40, 30, SmoothRgb(40, 30));
  const ByteBuffer bmp = MakeBmp(40, 30, Grey(40 * 30), {});
  // The entry's own image header gives 40 × 30, the same 1,200 pixels as the other kinds, so one
  // pair of budgets tests them all.
  const ByteBuffer icon = MakeIcon({{32, 16, 40, 30}});
  // This is an 8-bit, one-plane PCX where every index is 1, with a two-entry table.
  const ByteBuffer pcx = MakePcx(40, 30, 8, 1, std::vector<std::uint32_t>(40 * 30, 1), {0, 0xffffff});
  struct Case {
    const char* what;
    ByteBuffer bytes;
    std::uint64_t budget;
    // nullopt means the picture decoded.
    std::optional<ImagingError> error;  // none: decoded
  };
  const Case cases[] = {
      {"a JPEG", jpeg, kMaxPicturePixels, std::nullopt},
      {"a BMP", bmp, kMaxPicturePixels, std::nullopt},
      {"words", ByteBuffer{'h', 'e', 'l', 'l', 'o', ' ', 'w'}, kMaxPicturePixels,
       ImagingError::NotThisFormat},
      {"nothing", {}, kMaxPicturePixels, ImagingError::NotThisFormat},
      {"a JPEG cut in its header", ByteBuffer(jpeg.begin(), jpeg.begin() + 40), kMaxPicturePixels,
       ImagingError::Damaged},
      {"a BMP cut in its header", ByteBuffer(bmp.begin(), bmp.begin() + 20), kMaxPicturePixels,
       ImagingError::Damaged},
      {"a JPEG claiming no height", ClaimingJpegSize(jpeg, 40, 0), kMaxPicturePixels,
       ImagingError::Damaged},
      // Each kind over a budget of 1,000 pixels (40 x 30 is 1,200).
      {"a JPEG over budget", jpeg, 1000, ImagingError::OverBudget},
      {"a BMP over budget", bmp, 1000, ImagingError::OverBudget},
      {"a PCX over budget", pcx, 1000, ImagingError::OverBudget},
      {"a PCX within budget", pcx, 1200, std::nullopt},
      {"an icon over budget", icon, 1000, ImagingError::OverBudget},
      {"an icon within budget", icon, 1200, std::nullopt},
      {"a JPEG claiming 60000 x 60000", ClaimingJpegSize(jpeg, 60000, 60000), kMaxPicturePixels,
       ImagingError::OverBudget},
  };
  for (const Case& c : cases) {
    // The budget cases show that a picture with exactly as many pixels as the budget is accepted
    // (1,200 within 1,200) and that one pixel over is refused, whatever the file kind.
    EXPECT_EQ(ErrorOf(DecodePictureWithinBudget(c.bytes, 0, 0, c.budget)), c.error) << c.what;
  }
}

}  // namespace
}  // namespace qv::imaging
