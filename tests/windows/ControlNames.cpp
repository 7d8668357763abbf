// Compiled once per case by the tests of this folder: the right use of the
// control constants compiles, each wrong one is refused by the compiler.
#include "runtime/Controls.h"
#include "runtime/Events.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace {
void Handler() {}
}  // namespace

void Use() {
#if QV_CASE == 0  // right: each accessor with a control of its kind
  qv::SetLabelCaption(qv::stage::Caption1, qv::GetEditText(qv::toolbar::LineEdit1));
  qv::SetPicture(qv::stage::PictureBox, qv::ByteView{});
  const qv::EventBinding binding{qv::stage::SaveButton, Handler};
  qv::BindEvents({&binding, 1});
#elif QV_CASE == 1  // a name spelt out as a string
  qv::SetLabelCaption(qv::StageWindow, "透明标签1", "x");
#elif QV_CASE == 2  // a label given to the picture box's accessor
  qv::SetPicture(qv::stage::Caption1, qv::ByteView{});
#elif QV_CASE == 3  // a click bound to an edit box
  const qv::EventBinding binding{qv::toolbar::LineEdit1, Handler};
  (void)binding;
#endif
}
