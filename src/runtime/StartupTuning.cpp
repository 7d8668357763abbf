#include "runtime/StartupTuning.h"

#include <QAccessible>
#include <cstddef>

#include "runtime/Platform.h"

namespace qv {

void PrefaultHeapForWindows() {
  // The accessibility bridge connects first: without a session bus it forks
  // a helper, and every page written before a fork faults again after it.
  QAccessible::isActive();
  platform::PrefaultHeap(std::size_t(4) << 20);
}

}  // namespace qv
