// On Windows a drive of the program's paths is the system's own drive:
// "d:\1.bmp" is written to D:, and a missing drive is said to be missing.
#include "runtime/detail/DriveFolders.h"

namespace qv::detail {

std::optional<HostPath> SystemDriveFolder(char letter) { return HostPath(std::string{letter, ':'}); }

}  // namespace qv::detail
