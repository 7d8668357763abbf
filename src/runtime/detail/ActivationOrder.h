#pragma once
// Keeps windows shown one after the other active in the order they were shown.
namespace qv::detail {

class FrameWindow;

// Window managers and compositors activate a window when they map it, and
// they may map two windows shown in quick succession in either order (under
// Xwayland the second one's surface can reach the compositor first). Before
// the runtime shows and activates a window, it waits here until each of its
// windows shown earlier has been activated, so the window shown last ends on
// top and active. The wait dispatches no user input and gives up after a
// second for a window manager that does not activate new windows.
void AwaitEarlierActivations(const FrameWindow& next);

}  // namespace qv::detail
