#pragma once
// Keeps windows shown one after the other active in the order they were shown.
#include <functional>

namespace qv::detail {

class FrameWindow;

// Window managers and compositors activate a window when they map it, and
// they may map two windows shown in quick succession in either order (under
// Xwayland the second one's surface can reach the compositor first). So a
// window is shown only once each of the runtime's windows shown before it
// has been activated: `show` runs at once when none is waiting, otherwise
// from the event loop when the last of them has been activated, or after a
// second for a window manager that does not activate new windows. It does
// not run once `next` is gone.
void ShowAfterEarlierActivations(FrameWindow& next, std::function<void()> show);

}  // namespace qv::detail
