// A snapshot's JPEG made from its BMP rows where they lie is the converter's
// JPEG of the same bytes, byte for byte: the saved JPEG must not change with
// the way it is made. (The rows are found as the PNG encoder finds them; its
// tests cover the bytes both refuse.)
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "imaging/BmpFileImage.h"
#include "imaging/ImageSource.h"
#include "imaging/JpegConverter.h"

namespace qv::imaging {
namespace {

TEST(Bmp24Jpeg, GivesTheConvertersJpegOfTheSameBytes) {
  auto snapshot = [](int width, int height) {
    const std::vector<std::uint8_t> rgb = test::SmoothRgb(width, height, width + height);
    return BuildBmpFileImage(width, height, rgb.data(), width * 3);
  };
  // Odd width, so the rows are padded, in each way the rows can lie.
  std::vector<test::NamedBmp> cases = test::Bmp24RowLayouts(33, 7, test::SmoothRgb(33, 7, 4));
  cases.push_back({"snapshot 352x584", snapshot(352, 584)});
  cases.push_back({"one pixel", snapshot(1, 1)});
  const JpegEncodeSettings settings[] = {
      {false, 30, true, 0},   // the save's
      {false, 90, true, 0},   // Save as
      {true, 75, false, 0},   // grey
      {false, 50, false, 40},  // smoothed
  };
  for (const test::NamedBmp& c : cases) {
    for (const JpegEncodeSettings& s : settings) {
      SCOPED_TRACE(std::string(c.name) + ", quality " + std::to_string(s.quality) +
                   (s.greyscale ? ", grey" : ""));
      MemorySource source(c.bmp);
      const ImagingResult<ByteBuffer> expected = ConvertPictureToJpeg(source, s);
      ASSERT_TRUE(expected);
      const ImagingResult<ByteBuffer> direct = ConvertBmp24ToJpeg(c.bmp, s);
      ASSERT_TRUE(direct);
      EXPECT_TRUE(*direct == *expected);
    }
  }
}

}  // namespace
}  // namespace qv::imaging
