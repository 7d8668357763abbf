#pragma once
// Seams for tests only: the program itself never calls these.
#include <string>

#include "runtime/ControlRef.h"

namespace qv::testing {

// Makes GetRunDirectory return `directory` (empty string: back to the real one).
void OverrideRunDirectory(const std::string& directory);
// Forgets bound library entries and unloads their libraries.
void ResetLibraryBindings();
// How many times the picture box has stretched its picture for drawing.
int PictureStretches(PictureBoxRef control);

}  // namespace qv::testing
