#pragma once
// StageWindow ("Quorvane"): the picture with the dialogue captions over it,
// and the names of its controls.
#include <array>

#include "runtime/ControlRef.h"

namespace qv {

extern const WindowLayout StageWindow;

// The skin StageWindow wears (its picture area's frame included).
inline constexpr int kStageSkin = 25;

namespace stage {

inline constexpr CommonDialogRef OpenDialog{&StageWindow, "通用对话框1"};
inline constexpr PushButtonRef CloseButton{&StageWindow, "按钮3"};  // "关闭"
inline constexpr LabelRef Caption2{&StageWindow, "透明标签2"};
inline constexpr PushButtonRef OpenButton{&StageWindow, "按钮2"};  // "打开图片"
inline constexpr PushButtonRef SaveButton{&StageWindow, "按钮1"};  // "保存图片"
inline constexpr PictureBoxRef PictureBox{&StageWindow, "图片框1"};
inline constexpr LabelRef Caption3{&StageWindow, "透明标签3"};
inline constexpr LabelRef Caption1{&StageWindow, "透明标签1"};

// The captions of dialogue lines 1 to 3, top to bottom over the picture.
inline constexpr std::array<LabelRef, 3> Captions{Caption1, Caption2, Caption3};

}  // namespace stage

}  // namespace qv
