#pragma once
// Under X11 another client can destroy a window's native window outright
// (XDestroyWindow, as "xdotool windowclose" does) without asking the window
// manager. This watch tells the window, and keeps the toolkit's later
// requests on the dead window from being reported as errors.
namespace qv::detail {

// Installs the watch once, on the X11 platform only.
void EnsureX11DestroyWatch();

}  // namespace qv::detail
