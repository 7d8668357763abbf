#include "command/batch/Progress.h"

#include <cmath>
#include <cstdio>

namespace qv::command::batch {

std::string FormatProgress(const ProgressState& state) {
  constexpr int kBarWidth = 24;
  const double fraction = state.total ? static_cast<double>(state.done) / state.total : 1.0;
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "]";

  const double rate = state.seconds > 0 ? state.composed / state.seconds : 0;
  char text[96];
  std::snprintf(text, sizeof text, " %zu/%zu  %.1f pictures/s  ", state.done, state.total, rate);
  line += text;
  if (rate > 0 && state.composed > 0) {
    const long left = std::lround((state.total - state.done) / rate);
    if (left >= 3600)
      std::snprintf(text, sizeof text, "%ld:%02ld:%02ld left", left / 3600, left / 60 % 60, left % 60);
    else
      std::snprintf(text, sizeof text, "%ld:%02ld left", left / 60, left % 60);
    line += text;
  } else {
    line += "--:-- left";
  }
  return line;
}

}  // namespace qv::command::batch
