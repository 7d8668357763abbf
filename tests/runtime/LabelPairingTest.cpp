// Which label names a control, from where they lie.
#include <gtest/gtest.h>

#include "runtime/detail/LabelPairing.h"

namespace qv::detail {
namespace {

// Each case places labels and other controls around one edit box spanning x 56 to 311 and y 48 to
// 71, and gives the index into labels that PickLabel should return, with -1 for none.
TEST(LabelPairing, PicksTheLabelBesideOrJustAbove) {
  const QRect edit(56, 48, 256, 24);
  struct Case {
    const char* what;
    std::vector<QRect> labels;
    std::vector<QRect> others;
    int expected;
  } cases[] = {
      {"beside it on its row", {{8, 48, 40, 24}}, {}, 0},
      {"a row's label, not the next row's",
       {{8, 8, 40, 24}, {8, 48, 40, 24}, {8, 96, 40, 24}},
       {},
       1},
      {"the nearer of two beside it", {{0, 48, 20, 24}, {24, 52, 30, 16}}, {}, 1},
      {"touching its left edge", {{16, 48, 40, 24}}, {}, 0},
      {"overlapping it is not beside it", {{20, 48, 40, 24}}, {}, -1},
      {"to its right names nothing", {{320, 48, 40, 24}}, {}, -1},
      {"another control in between", {{0, 48, 20, 24}}, {{24, 48, 30, 24}}, -1},
      {"another control elsewhere on the row", {{0, 48, 20, 24}}, {{320, 48, 30, 24}}, 0},
      {"just above it", {{56, 28, 80, 16}}, {}, 0},
      {"beside it wins over above it", {{56, 28, 80, 16}, {8, 48, 40, 24}}, {}, 1},
      {"too far above", {{56, 0, 80, 16}}, {}, -1},
      {"above, but a control in between", {{56, 10, 80, 16}}, {{56, 28, 100, 18}}, -1},
      {"an empty label names nothing", {{8, 48, 0, 24}}, {}, -1},
      {"no labels", {}, {}, -1},
  };
  // The description goes out with a failure. For example, in "the nearer of two beside it" the
  // label spanning x 0 to 19 is farther from the edit's left edge at 56 than the one spanning 24
  // to 53, so index 1 is expected.
  for (const Case& c : cases) EXPECT_EQ(PickLabel(edit, c.labels, c.others), c.expected) << c.what;
}

}  // namespace
}  // namespace qv::detail
