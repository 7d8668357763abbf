/*
 * Builds one progress line from a ProgressState. The rate is composed rows over seconds, and the
 * time left is the remaining rows (done counts skipped and failed rows too) over that rate.
 * Candidate tails are tried from widest to narrowest, each first with a 24-cell bar and then with
 * an 8-cell one.
 */
#include "command/batch/Progress.h"

#include <cmath>
#include <cstdio>

namespace qv::command::batch {

std::string FormatProgress(const ProgressState& state, std::size_t width) {
  // A total of 0 shows a full bar.
  const double fraction = state.total ? static_cast<double>(state.done) / state.total : 1.0;
  const double rate = state.seconds > 0 ? state.composed / state.seconds : 0;
  char text[96];
  std::snprintf(text, sizeof text, "%zu/%zu", state.done, state.total);
  const std::string count = text;
  std::snprintf(text, sizeof text, "  %.1f pictures/s", rate);
  const std::string speed = text;
  std::string left = "  --:-- left";
  if (rate > 0 && state.composed > 0) {
    // 220 total, 57 done, 12.3/s: 163 / 12.3 ≈ 13.25, rounded to 13, prints "0:13 left".
    const long seconds = std::lround((state.total - state.done) / rate);
    if (seconds >= 3600)
      std::snprintf(text, sizeof text, "  %ld:%02ld:%02ld left", seconds / 3600, seconds / 60 % 60,
                    seconds % 60);
    else
      std::snprintf(text, sizeof text, "  %ld:%02ld left", seconds / 60, seconds % 60);
    left = text;
  }
  auto bar = [fraction](std::size_t cells) {
    // A fraction of 0.5 over 24 cells gives 12 '#' and 12 '.'; with brackets and a space the bar
    // takes 27 columns.
    const auto filled = static_cast<std::size_t>(fraction * double(cells));
    return "[" + std::string(filled, '#') + std::string(cells - filled, '.') + "] ";
  };
  // The widest form that fits: the parts on the right go first, then the bar
  // narrows, then it goes.
  constexpr std::size_t kBar = 24, kNarrowBar = 8;
  for (const std::string& tail : {count + speed + left, count + speed, count}) {
    if (bar(kBar).size() + tail.size() <= width) return bar(kBar) + tail;
    if (bar(kNarrowBar).size() + tail.size() <= width) return bar(kNarrowBar) + tail;
  }
  // Reached when even the count with the 8-cell bar (11 columns) does not fit; the count is cut to
  // the width.
  return count.substr(0, width);
}

}  // namespace qv::command::batch
