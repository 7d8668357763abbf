#include "runtime/detail/WindowGeometry.h"

namespace qv::detail {

NonClientMetrics MetricsFor(const WindowLayout& layout) {
  NonClientMetrics m;
  m.frame = kFrameWidth;
  if (!layout.caption.empty()) m.titleBar = kTitleBarHeight;
  return m;
}

Position CentredOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  // C++ integer division truncates toward zero, exactly the rule wanted.
  return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

}  // namespace qv::detail
