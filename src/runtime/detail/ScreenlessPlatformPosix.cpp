// Qt's offscreen platform draws into memory and needs no display server.
#include "runtime/detail/ScreenlessPlatform.h"

namespace qv::detail {

const char* ScreenlessPlatform() { return "offscreen"; }

}  // namespace qv::detail
