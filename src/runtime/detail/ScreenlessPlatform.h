#pragma once
// The toolkit platform compositions without a screen are drawn on:
// ScreenlessPlatformPosix.cpp and ScreenlessPlatformWin.cpp, one chosen by
// the build.

namespace qv::detail {

// The QT_QPA_PLATFORM value the screenless runtime sets.
const char* ScreenlessPlatform();

}  // namespace qv::detail
