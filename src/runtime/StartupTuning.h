#pragma once
// Start-up tuning the runtime offers the executable, which applies all of it
// in one place (main.cpp).

namespace qv {

// Connects the accessibility bridge before the first window is built rather
// than when it is shown. Needs the QApplication.
void ConnectAccessibilityEarly();

}  // namespace qv
