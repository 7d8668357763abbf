/*
 * Works out the frame, title bar and client edge a window's border style gives it, and where a
 * window centred on a screen sits.
 */
#include "runtime/detail/NonClientMetrics.h"

namespace qv::detail {

NonClientMetrics MetricsFor(const WindowLayout& layout) {
  NonClientMetrics m;
  if (layout.border == WindowBorder::None) return m;
  m.frame = kFrameWidth;
  const bool hasTitle = !layout.caption.empty();
  const bool tool = layout.border == WindowBorder::FixedTool;
  // A title bar only when the caption is non-empty; tool borders get the shorter one.
  if (hasTitle) m.titleBar = tool ? kToolTitleBarHeight : kTitleBarHeight;
  if (layout.border == WindowBorder::FixedSunken) m.clientEdge = kClientEdgeWidth;
  return m;
}

// Example: screen 1024 wide, window 300 gives 362; window 801 on 800 gives -1/2, truncated to 0.
Position CentredOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  // C++ integer division truncates toward zero, exactly the rule wanted.
  return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

}  // namespace qv::detail
