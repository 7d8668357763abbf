#include "runtime/detail/LabelPairing.h"

#include <algorithm>

namespace qv::detail {

namespace {

// Overlap of two closed-open ranges [a0, a1) and [b0, b1).
int Overlap(int a0, int a1, int b0, int b1) { return std::min(a1, b1) - std::max(a0, b0); }

int RowOverlap(const QRect& a, const QRect& b) {
  return Overlap(a.top(), a.top() + a.height(), b.top(), b.top() + b.height());
}

int ColumnOverlap(const QRect& a, const QRect& b) {
  return Overlap(a.left(), a.left() + a.width(), b.left(), b.left() + b.width());
}

int RightOf(const QRect& r) { return r.left() + r.width(); }
int BottomOf(const QRect& r) { return r.top() + r.height(); }

// True when another control lies in the gap between a label and the control
// on their shared row (left) or column (above).
bool Blocked(const QRect& label, const QRect& control, const std::vector<QRect>& others,
             bool left) {
  for (const QRect& o : others) {
    if (left && RowOverlap(o, control) > 0 && o.left() >= RightOf(label) &&
        RightOf(o) <= control.left())
      return true;
    if (!left && ColumnOverlap(o, control) > 0 && o.top() >= BottomOf(label) &&
        BottomOf(o) <= control.top())
      return true;
  }
  return false;
}

}  // namespace

int PickLabel(const QRect& control, const std::vector<QRect>& labels,
              const std::vector<QRect>& others) {
  int best = -1;
  // Beside it: the label ending nearest to the control's left edge.
  for (int i = 0; i < int(labels.size()); ++i) {
    const QRect& l = labels[i];
    if (l.isEmpty() || RowOverlap(l, control) <= 0 || RightOf(l) > control.left()) continue;
    if (Blocked(l, control, others, true)) continue;
    if (best < 0 || RightOf(l) > RightOf(labels[best])) best = i;
  }
  if (best >= 0) return best;
  // Above it: within one control height, ending nearest to its top edge.
  for (int i = 0; i < int(labels.size()); ++i) {
    const QRect& l = labels[i];
    if (l.isEmpty() || ColumnOverlap(l, control) <= 0 || BottomOf(l) > control.top() ||
        control.top() - BottomOf(l) > control.height())
      continue;
    if (Blocked(l, control, others, false)) continue;
    if (best < 0 || BottomOf(l) > BottomOf(labels[best])) best = i;
  }
  return best;
}

}  // namespace qv::detail
