#pragma once
// A control addressed as the program addresses it: its window and its name in
// that window's layout. The kind is part of the type, so an accessor of the
// wrong kind does not compile; each window exports one constant per control,
// so a misspelt name does not compile either.
#include <string_view>

#include "runtime/WindowLayout.h"

namespace qv {

// A control of any kind.
struct ControlAddress {
  const WindowLayout* window;
  std::string_view name;
};

template <ControlKind Kind>
struct ControlRef : ControlAddress {};

using EditBoxRef = ControlRef<ControlKind::EditBox>;
using PushButtonRef = ControlRef<ControlKind::PushButton>;
using LabelRef = ControlRef<ControlKind::TransparentLabel>;
using PictureBoxRef = ControlRef<ControlKind::PictureBox>;
using CommonDialogRef = ControlRef<ControlKind::CommonDialog>;

// A control list entry whose kind and name are those of `control`; the rest
// comes from `settings`.
template <ControlKind Kind>
ControlLayout Entry(ControlRef<Kind> control, ControlLayout settings) {
  settings.kind = Kind;
  settings.name = control.name;
  return settings;
}

}  // namespace qv
