#pragma once
// Start-up tuning the runtime offers the executable, which applies all of it
// in one place (main.cpp).
namespace qv {

// Maps in, with one call, the heap that building and showing the first
// windows grows into (fonts, the skin), where each page would otherwise
// fault on its own. Needs the QApplication.
void PrefaultHeapForWindows();

}  // namespace qv
