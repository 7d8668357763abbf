// Runtime-internal look-ups of the live widgets behind windows and controls.
#include "runtime/detail/WidgetLookup.h"

#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/WindowRecord.h"

namespace qv::detail {

QWidget* WidgetForHandle(WindowHandle handle) {
  if (handle == 0) return nullptr;
  for (const auto& [layout, window] : State().windows) {
    for (const auto& control : window->controls)
      if (HandleOf(control->widget) == handle) return control->widget;
  }
  return nullptr;
}

QWidget* TopLevelWidget(const WindowLayout& window) {
  WindowRecord* record = FindWindow(window);
  return record ? record->window.data() : nullptr;
}

}  // namespace qv::detail
