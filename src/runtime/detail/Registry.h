#pragma once
// Runtime-internal access to the live widgets behind windows and controls.
// Used by the runtime's own operations (file dialog, snapshots); never by
// program code.
#include <string>
#include <string_view>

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

// Run-time state of a common dialog component (starts from its layout).
struct CommonDialogState {
  std::string title;
  std::string filter;
  HostPath fileName;  // the file last confirmed, as the system named it
};
// The component's state; raises the fatal "window not loaded" error when the
// window is not loaded.
CommonDialogState& FindCommonDialog(const WindowLayout& window, std::string_view control);

}  // namespace qv::detail
