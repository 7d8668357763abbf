#pragma once
// ToolbarWindow ("编辑 工具栏"): the three dialogue lines and the two buttons,
// and the names of its controls.
#include <array>

#include "runtime/ControlRef.h"

namespace qv {

extern const WindowLayout ToolbarWindow;

namespace toolbar {

inline constexpr LabelRef RowLabel3{&ToolbarWindow, "透明标签3"};  // "对话三"
inline constexpr LabelRef RowLabel2{&ToolbarWindow, "透明标签2"};  // "对话二"
inline constexpr LabelRef RowLabel1{&ToolbarWindow, "透明标签1"};  // "对话一"
inline constexpr EditBoxRef LineEdit3{&ToolbarWindow, "编辑框3"};
inline constexpr EditBoxRef LineEdit2{&ToolbarWindow, "编辑框2"};
inline constexpr PushButtonRef ApplyButton{&ToolbarWindow, "按钮2"};  // "生成效果"
inline constexpr EditBoxRef LineEdit1{&ToolbarWindow, "编辑框1"};
inline constexpr PushButtonRef CloseButton{&ToolbarWindow, "按钮1"};  // "关闭"

// The edit boxes of dialogue lines 1 to 3, top to bottom.
inline constexpr std::array<EditBoxRef, 3> LineEdits{LineEdit1, LineEdit2, LineEdit3};

}  // namespace toolbar

}  // namespace qv
