#pragma once
// Where a drive of the program's DOS paths is when no drive map is given:
// DriveFoldersPosix.cpp and DriveFoldersWin.cpp, one chosen by the build.
#include <optional>

#include "runtime/Paths.h"

namespace qv::detail {

// The folder standing for drive `letter` ('A' to 'Z').
std::optional<HostPath> SystemDriveFolder(char letter);

}  // namespace qv::detail
