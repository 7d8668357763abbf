#pragma once
// Runtime-internal look-ups of the live widgets behind windows and controls,
// for the runtime's own operations (file dialogs, snapshots); never used by
// program code.
#include "runtime/Controls.h"
#include "runtime/WindowLayout.h"

class QWidget;

namespace qv::detail {

// A control's handle is its widget's address: it names the control while its
// window is loaded.
inline WindowHandle HandleOf(const QWidget* widget) {
  return reinterpret_cast<WindowHandle>(widget);
}
// The control of a loaded window a handle names, or nullptr.
QWidget* WidgetForHandle(WindowHandle handle);
// The top-level widget of a loaded window, or nullptr when it is not loaded.
QWidget* TopLevelWidget(const WindowLayout& window);

}  // namespace qv::detail
