// ToolbarWindow's stored layout: window settings, then the controls in
// stored order (#1 first). Its handlers are bound by the program at start.
#include "windows/ToolbarWindow.h"

namespace qv {

// The layout is laid out as a table, one control a row.
// clang-format off

namespace {

// The row names: black, the default GUI font, left-aligned, centred vertically.
const LabelSettings kRowLabel{.textColour = {0, 0, 0},
                              .font = {},
                              .hAlign = HAlign::Left};

}  // namespace

// Each entry takes its kind and name from the window's control constants.
using namespace toolbar;

const WindowLayout ToolbarWindow{
    .name = "ToolbarWindow",
    .caption = "编辑 工具栏",
    .outerWidth = 331, .outerHeight = 196,
    .storedLeft = 50, .storedTop = 50,
    .position = WindowPosition::CentredOnScreen,
    .escCloses = true,
    .controls = {
        // #1  透明标签3  transparent label  8, 96  40 x 24  visible, no Tab stop
        Entry(RowLabel3, {.rect = {8, 96, 40, 24}, .parent = "", .visible = true,
                          .tabStop = false, .text = "对话三", .label = kRowLabel}),
        // #2  透明标签2  transparent label  8, 48  40 x 24  visible, no Tab stop
        Entry(RowLabel2, {.rect = {8, 48, 40, 24}, .parent = "", .visible = true,
                          .tabStop = false, .text = "对话二", .label = kRowLabel}),
        // #3  透明标签1  transparent label  8, 8  40 x 24  visible, no Tab stop
        Entry(RowLabel1, {.rect = {8, 8, 40, 24}, .parent = "", .visible = true,
                          .tabStop = false, .text = "对话一", .label = kRowLabel}),
        // #4  编辑框3  edit box  56, 96  256 x 24  visible, Tab stop
        Entry(LineEdit3, {.rect = {56, 96, 256, 24}, .parent = "", .visible = true,
                          .tabStop = true, .text = ""}),
        // #5  编辑框2  edit box  56, 48  256 x 24  visible, Tab stop
        Entry(LineEdit2, {.rect = {56, 48, 256, 24}, .parent = "", .visible = true,
                          .tabStop = true, .text = ""}),
        // #6  按钮2  button  16, 136  232 x 24  visible, Tab stop  "生成效果"
        Entry(ApplyButton, {.rect = {16, 136, 232, 24}, .parent = "", .visible = true,
                            .tabStop = true, .text = "生成效果"}),
        // #7  编辑框1  edit box  56, 8  256 x 24  visible, Tab stop
        Entry(LineEdit1, {.rect = {56, 8, 256, 24}, .parent = "", .visible = true,
                          .tabStop = true, .text = ""}),
        // #8  按钮1  button  264, 136  48 x 24  visible, Tab stop  "关闭"
        Entry(CloseButton, {.rect = {264, 136, 48, 24}, .parent = "", .visible = true,
                            .tabStop = true, .text = "关闭"}),
    },
};

// clang-format on

}  // namespace qv
