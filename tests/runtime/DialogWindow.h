#pragma once
// A window holding one common dialog component, for the file dialog tests.
#include "runtime/ControlRef.h"
#include "runtime/WindowLayout.h"

namespace qv::test {

inline const WindowLayout kDialogWindow{
    .name = "DialogWindow", .caption = "对话", .outerWidth = 200, .outerHeight = 120,
    .controls = {ControlLayout{.kind = ControlKind::CommonDialog, .name = "对话框",
                               .rect = {0, 0, 48, 24}, .parent = "", .visible = false,
                               .text = ""}}};
inline const CommonDialogRef kDialog{&kDialogWindow, "对话框"};

}  // namespace qv::test
