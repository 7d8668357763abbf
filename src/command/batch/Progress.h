#pragma once
// The batch's progress line for a terminal.
#include <cstddef>
#include <string>

namespace qv::command::batch {

struct ProgressState {
  std::size_t done = 0;      // rows finished, skipped and failed ones included
  std::size_t total = 0;     // rows in the list
  std::size_t composed = 0;  // rows composed in this run (not failed ones), for the rate
  double seconds = 0;        // since composing started
};

// "[#####.......]  57/220  12.3 pictures/s  0:13 left": a bar, done/total,
// the pictures composed a second in this run and the time the rest will
// take at that rate ("--:--" until there is a rate), in at most `width`
// columns: the time left, then the rate, go first where they do not fit.
std::string FormatProgress(const ProgressState& state, std::size_t width = 80);

}  // namespace qv::command::batch
