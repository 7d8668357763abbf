// JPEGs decoded for the picture box with its stretch made band by band as
// libjpeg writes the rows: the shrunk picture is byte for byte the toolkit's
// smooth scaling of the decoded picture, and the decoded picture is the one
// a decode without the shrink gives.
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "JpegEncoder.h"
#include "TestPictures.h"
#include "imaging/PictureDecoder.h"

namespace qv {
namespace {

using imaging::DisplayPixels;

// Smooth colours with grain, `components` bytes a pixel (1 grey, 3 RGB, 4 CMYK).
std::vector<std::uint8_t> PhotoLike(int width, int height, int components) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(std::size_t(width) * std::size_t(height) * std::size_t(components));
  std::mt19937 random(std::uint32_t(width + height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c)
        pixels.push_back(std::uint8_t((x * (c + 1) * 255 / width + y * 255 / height) / 2 +
                                      int(random() % 32)));
  return pixels;
}

ByteBuffer Jpeg(int width, int height, int components, bool progressive = false) {
  return testsupport::EncodeJpeg(width, height, PhotoLike(width, height, components),
                                 {90, progressive, components});
}

// The same picture through cjpeg with a restart marker after every MCU row;
// empty where cjpeg is missing.
ByteBuffer JpegWithRestartMarkers(int width, int height) {
#ifndef QV_CJPEG_PATH
  (void)width, (void)height;
  return {};
#else
  QTemporaryDir folder;
  if (!folder.isValid() || ::access(QV_CJPEG_PATH, X_OK) != 0) return {};
  const std::string ppm = folder.filePath("in.ppm").toStdString();
  const std::string jpeg = folder.filePath("out.jpg").toStdString();
  const std::vector<std::uint8_t> rgb = PhotoLike(width, height, 3);
  std::ofstream(ppm, std::ios::binary)
          << "P6\n" << width << " " << height << "\n255\n"
          << std::string(rgb.begin(), rgb.end());
  const std::string command =
      std::string(QV_CJPEG_PATH) + " -quality 90 -restart 1 -outfile '" + jpeg + "' '" + ppm + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(jpeg, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#endif
}

QImage Words(const imaging::Raster& r) {
  return QImage(r.pixels.data(), r.width, r.height, qsizetype(r.width) * 4,
                QImage::Format_RGB32);
}

TEST(ShrinkWhileDecoding, GivesTheToolkitsSmoothScalingOfTheDecodedPicture) {
  ByteBuffer cut = Jpeg(1200, 900, 3);
  cut.resize(cut.size() * 3 / 5);
  struct Case {
    const char* name;
    ByteBuffer jpeg;
    int toWidth, toHeight;
  };
  const Case cases[] = {
      {"colour", Jpeg(1200, 900, 3), 342, 574},
      {"grey", Jpeg(1300, 1000, 1), 342, 574},
      {"CMYK", Jpeg(1200, 900, 4), 342, 574},
      {"progressive", Jpeg(1200, 900, 3, true), 342, 574},
      {"restart markers", JpegWithRestartMarkers(1200, 900), 342, 574},
      {"cut short", cut, 342, 574},
      {"decoded at half its size", Jpeg(2400, 1800, 3), 342, 574},
      {"odd sizes", Jpeg(1031, 1017, 3), 353, 583},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.jpeg.empty()) {
      ADD_FAILURE() << "no picture (cjpeg missing?)";
      continue;
    }
    const auto plain =
        imaging::DecodePictureForDisplay(c.jpeg, c.toWidth, c.toHeight, DisplayPixels::XrgbWords);
    const auto shrunk = imaging::DecodePictureForDisplay(
        c.jpeg, c.toWidth, c.toHeight, DisplayPixels::XrgbWords, {c.toWidth, c.toHeight});
    ASSERT_TRUE(plain);
    ASSERT_TRUE(shrunk);
    EXPECT_TRUE(plain->shrunk.pixels.empty());
    EXPECT_TRUE(shrunk->image.pixels == plain->image.pixels);
    ASSERT_EQ(shrunk->shrunk.width, c.toWidth);
    ASSERT_EQ(shrunk->shrunk.height, c.toHeight);
    const QImage expected = Words(plain->image).scaled(c.toWidth, c.toHeight,
                                                       Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
    EXPECT_TRUE(Words(shrunk->shrunk) == expected);
  }
}

// Where the stretch is not the area shrink, or the rows do not come out in
// the picture's order, nothing is shrunk and the caller stretches the picture.
TEST(ShrinkWhileDecoding, LeavesToTheCallerWhatItCannotShrinkAsTheRowsCome) {
  const ByteBuffer photo = Jpeg(1200, 900, 3);
  struct Case {
    const char* name;
    ByteBuffer jpeg;
    DisplayPixels pixels;
    imaging::ShrinkTarget to;
  };
  const Case cases[] = {
      {"turned by its Exif tag", imaging::test::WithSegment(photo, imaging::test::ExifSegment(6, false)),
       DisplayPixels::XrgbWords, {342, 574}},
      {"filtered bilinearly by the toolkit", Jpeg(800, 600, 3), DisplayPixels::XrgbWords,
       {500, 400}},
      {"enlarged along one side", photo, DisplayPixels::XrgbWords, {684, 1148}},
      {"decoded as RGB bytes", photo, DisplayPixels::Rgb, {342, 574}},
  };
  for (const Case& c : cases) {
    const auto decoded = imaging::DecodePictureForDisplay(c.jpeg, 342, 574, c.pixels, c.to);
    ASSERT_TRUE(decoded) << c.name;
    EXPECT_TRUE(decoded->shrunk.pixels.empty()) << c.name;
    EXPECT_EQ(decoded->shrunk.width, 0) << c.name;
  }
}

}  // namespace
}  // namespace qv
