#pragma once
// Which label names a control, told from where they lie in their container:
// the nearest label ending left of the control on its row, with nothing in
// between; failing that, a label just above it that it lies under.
#include <QRect>
#include <vector>

namespace qv::detail {

// The index into labels of the label naming the control, or -1. others are
// the rectangles of the container's other controls, which may stand between
// a label and the control.
int PickLabel(const QRect& control, const std::vector<QRect>& labels,
              const std::vector<QRect>& others);

}  // namespace qv::detail
