#pragma once
// The common dialog component's file dialog.
#include "runtime/ControlRef.h"

namespace qv {

// Runs the common dialog component's dialog, modal to its window only.
// True when the user confirmed a file (the component's file name is then the
// full path); false on cancel or failure (file name unchanged).
bool RunFileDialog(CommonDialogRef component);

}  // namespace qv
