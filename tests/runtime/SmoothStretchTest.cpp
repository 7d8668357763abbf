// The picture box's stretch gives the toolkit's smooth scaling for every
// kind of stretch: its own area shrink where both sides shrink, the toolkit
// itself for the rest.
#include <QImage>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/detail/SmoothStretch.h"

namespace qv {
namespace {

QImage Noise(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = 0xff000000u | (random() & 0xffffff);
  }
  return image;
}

TEST(SmoothStretch, MatchesTheToolkitsSmoothScalingForEveryKindOfStretch) {
  struct Case {
    QSize from, to;
    bool averaged;  // the toolkit averages 32-bit pixels; otherwise 24-bit, bilinear
  };
  const Case cases[] = {
      {{1920, 1080}, {352, 584}, true},   // shrunk both ways: the area shrink
      {{1024, 1024}, {1000, 1000}, true},  // a megapixel, barely shrunk
      {{900, 700}, {342, 300}, true},      // below half in width
      {{2000, 600}, {342, 574}, true},     // shrunk in width, enlarged in height
      {{300, 2000}, {342, 574}, true},     // enlarged in width, below half in height
      {{800, 600}, {500, 400}, false},     // under a megapixel, above half: bilinear
      {{400, 300}, {342, 574}, false},     // enlarged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.width()) + "x" + std::to_string(c.from.height()) +
                 " -> " + std::to_string(c.to.width()) + "x" + std::to_string(c.to.height()));
    // The box holds 24-bit pixels; the toolkit averages them as 32-bit ones.
    const QImage words = Noise(c.from.width(), c.from.height());
    const QImage picture = words.convertToFormat(QImage::Format_RGB888);
    const QImage expected = (c.averaged ? words : picture)
                                .scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage stretched = detail::SmoothStretch(picture, c.to);
    ASSERT_EQ(stretched.size(), c.to);
    EXPECT_EQ(stretched.convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace
}  // namespace qv
