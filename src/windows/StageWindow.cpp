// StageWindow's stored layout: window settings, then the controls in stored
// order (#1 first). Its handlers are bound by the program at start.
#include "windows/StageWindow.h"

extern "C" const unsigned char qv_stage_picture[];

namespace qv {

// The layout is laid out as a table, one control a row.
// clang-format off

namespace {

// The dialogue captions: light grey, bold, 16-pixel character height, no face
// named, centred both ways, one line, no effect.
const LabelSettings kCaption{
    .textColour = {205, 205, 205},
    .font = {.height = -16, .weight = 700, .italic = false, .underline = false,
             .strikeOut = false, .faceName = ""},
    .hAlign = HAlign::Centre};

// 图片框1: sunken client edge with a raised dialog frame, grey background,
// the built-in picture stretched, animation on.
PictureBoxSettings PictureArea() {
  return {.border = PictureBorder::SunkenDialogFrame,
          .background = {142, 142, 142},
          .animate = true,
          .picture = StoredBytes(qv_stage_picture)};
}

// 通用对话框1: every setting at its default; only the filter changes later.
const CommonDialogSettings kOpenDialog{.title = "", .fileName = "", .filter = ""};

}  // namespace

// Each entry takes its kind and name from the window's control constants.
using namespace stage;

const WindowLayout StageWindow{
    .name = "StageWindow",
    .caption = "Quorvane",
    .outerWidth = 379, .outerHeight = 668,
    .storedLeft = 50, .storedTop = 50,
    .position = WindowPosition::CentredOnScreen,
    .escCloses = false,
    .controls = {
        // #1  通用对话框1  common dialog  in 图片框1  271, 16  48 x 24  never shown, no Tab stop
        Entry(OpenDialog, {.rect = {271, 16, 48, 24}, .parent = PictureBox.name, .visible = false,
                           .tabStop = false, .text = "", .dialog = kOpenDialog}),
        // #2  按钮3  button  256, 600  104 x 32  visible, Tab stop  "关闭"
        Entry(CloseButton, {.rect = {256, 600, 104, 32}, .parent = "", .visible = true,
                            .tabStop = true, .text = "关闭"}),
        // #3  透明标签2  transparent label  in 图片框1  15, 352  312 x 16  visible, no Tab stop
        Entry(Caption2, {.rect = {15, 352, 312, 16}, .parent = PictureBox.name, .visible = true,
                         .tabStop = false, .text = "", .label = kCaption}),
        // #4  按钮2  button  16, 600  104 x 32  visible, Tab stop  "打开图片"
        Entry(OpenButton, {.rect = {16, 600, 104, 32}, .parent = "", .visible = true,
                           .tabStop = true, .text = "打开图片"}),
        // #5  按钮1  button  136, 600  112 x 32  visible, Tab stop  "保存图片"
        Entry(SaveButton, {.rect = {136, 600, 112, 32}, .parent = "", .visible = true,
                           .tabStop = true, .text = "保存图片"}),
        // #6  图片框1  picture box  9, 8  352 x 584  visible, no Tab stop  the built-in picture
        Entry(PictureBox, {.rect = {9, 8, 352, 584}, .parent = "", .visible = true,
                           .tabStop = false, .text = "", .picture = PictureArea()}),
        // #7  透明标签3  transparent label  in 图片框1  28, 546  280 x 16  visible, no Tab stop
        Entry(Caption3, {.rect = {28, 546, 280, 16}, .parent = PictureBox.name, .visible = true,
                         .tabStop = false, .text = "", .label = kCaption}),
        // #8  透明标签1  transparent label  in 图片框1  18, 165  304 x 16  visible, no Tab stop
        Entry(Caption1, {.rect = {18, 165, 304, 16}, .parent = PictureBox.name, .visible = true,
                         .tabStop = false, .text = "", .label = kCaption}),
    },
};

// clang-format on

}  // namespace qv
