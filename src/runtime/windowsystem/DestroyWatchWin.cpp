// On Windows only the thread that made a window can destroy it, so no other
// program can take one away behind the toolkit's back: nothing to watch.
#include "runtime/windowsystem/X11DestroyWatch.h"

namespace qv::detail {

void EnsureX11DestroyWatch() {}

}  // namespace qv::detail
