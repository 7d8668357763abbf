// Windows always has a desktop to create (unshown) windows on, and only its
// own platform draws text with the system's fonts and rasteriser as the
// program does (the offscreen platform there finds no fonts), so a
// composition from the command is the program's picture to the byte.
#include "runtime/detail/ScreenlessPlatform.h"

namespace qv::detail {

const char* ScreenlessPlatform() { return "windows"; }

}  // namespace qv::detail
