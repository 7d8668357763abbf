/*
 * Tests FormatProgress, which turns a ProgressState into a bar, done/total, a rate and time left,
 * and drops or cuts parts when a width is given.
 */
#include <gtest/gtest.h>

#include "command/batch/Progress.h"

namespace qv::command::batch {
namespace {

// Counting from the cases, the fields are done, total, composed and seconds. For {150, 200, 50,
// 10}: the rate is 50/10 = 5.0, the time left is 50 / 5 = 10 s, and the 24-cell bar has 18 filled.
TEST(Progress, ShowsDoneTotalRateAndTimeLeft) {
  struct Case {
    ProgressState state;
    std::string expected;
  };
  const Case cases[] = {
      {{0, 200, 0, 0}, "[........................] 0/200  0.0 pictures/s  --:-- left"},
      // Skipped rows fill the bar but not the rate.
      {{150, 200, 50, 10}, "[##################......] 150/200  5.0 pictures/s  0:10 left"},
      {{1, 40001, 1, 1}, "[........................] 1/40001  1.0 pictures/s  11:06:40 left"},
      {{200, 200, 200, 8}, "[########################] 200/200  25.0 pictures/s  0:00 left"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatProgress(c.state), c.expected);
}

// A narrow terminal gets a line that fits: never wider than asked.
TEST(Progress, FitsTheWidthGiven) {
  // As the width shrinks, the bar goes down to 8 cells, then the time left goes, then the rate,
  // then the bar. At 4 columns the count itself is cut to "150/".
  const ProgressState state{150, 200, 50, 10};
  struct Case {
    std::size_t width;
    std::string expected;
  };
  const Case cases[] = {
      {62, "[##################......] 150/200  5.0 pictures/s  0:10 left"},
      {45, "[######..] 150/200  5.0 pictures/s  0:10 left"},
      {39, "[######..] 150/200  5.0 pictures/s"},
      {20, "[######..] 150/200"},
      {7, "150/200"},
      {4, "150/"},
  };
  for (const Case& c : cases) {
    const std::string line = FormatProgress(state, c.width);
    EXPECT_EQ(line, c.expected) << c.width;
    EXPECT_LE(line.size(), c.width);
  }
}

}  // namespace
}  // namespace qv::command::batch
