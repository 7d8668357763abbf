#include "runtime/StartupTuning.h"

#include <QAccessible>

namespace qv {

void ConnectAccessibilityEarly() {
  // Asking whether it is active makes the bridge connect to the session bus
  // (or, without one, give up) now.
  QAccessible::isActive();
}

}  // namespace qv
