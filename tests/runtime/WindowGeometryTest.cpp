// Where a centred window goes and how big its client area is.
#include <gtest/gtest.h>

#include "runtime/detail/WindowGeometry.h"

namespace qv::detail {
namespace {

// Each case is (screen − window) / 2 on each axis, using C++ integer division, which truncates
// toward zero. For example, 1280 − 379 = 901 gives 450, and 500 − 668 = −168 gives −84. A window
// exactly one pixel smaller than the screen (301 − 300 = 1) lands at 0.
TEST(CentredOnScreen, DropsTheRemainderTowardZero) {
  struct Case {
    int sw, sh, ww, wh;
    Position expected;
  } cases[] = {
      {1280, 1024, 331, 196, {474, 414}},
      {1280, 1024, 379, 668, {450, 178}},
      {1920, 1080, 379, 668, {770, 206}},
      {800, 600, 800, 600, {0, 0}},
      {300, 200, 331, 196, {-15, 2}},     // wider than the screen: -31 / 2 is -15
      {300, 500, 379, 668, {-39, -84}},  // larger both ways
      {301, 201, 300, 200, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredOnScreen(c.sw, c.sh, c.ww, c.wh), c.expected)
        << c.sw << "x" << c.sh << " / " << c.ww << "x" << c.wh;
  }
}

// The insets are 3 pixels on the left, right and bottom, and 25 at the top under a caption. So 331
// − 6 = 325 and 196 − 28 = 168. Width and height take the outer size as an argument, so one
// metrics value also gives 373 × 640 for a 379 × 668 window.
TEST(NonClientMetrics, ClientAreaOfTheProgramsWindows) {
  WindowLayout toolbar{.name = "t", .caption = "编辑 工具栏", .outerWidth = 331, .outerHeight = 196,
                       .controls = {}};
  const NonClientMetrics m = MetricsFor(toolbar);
  EXPECT_EQ(m.ClientLeft(), 3);
  EXPECT_EQ(m.ClientTop(), 25);
  EXPECT_EQ(m.ClientWidth(331), 325);
  EXPECT_EQ(m.ClientHeight(196), 168);
  EXPECT_EQ(m.ClientWidth(379), 373);
  EXPECT_EQ(m.ClientHeight(668), 640);
}

// Only the top inset depends on the caption: an empty one drops it from 25 to 3, the same as the
// other sides.
TEST(NonClientMetrics, NoCaptionMeansNoTitleBar) {
  struct Case {
    std::string_view caption;
    int left, top;
  } cases[] = {
      {"x", 3, 25},
      {"", 3, 3},
  };
  for (const Case& c : cases) {
    WindowLayout w{.name = "w", .caption = c.caption, .outerWidth = 100, .outerHeight = 100,
                   .controls = {}};
    const NonClientMetrics m = MetricsFor(w);
    EXPECT_EQ(m.ClientLeft(), c.left) << c.caption;
    EXPECT_EQ(m.ClientTop(), c.top) << c.caption;
  }
}

}  // namespace
}  // namespace qv::detail
