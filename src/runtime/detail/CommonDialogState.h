#pragma once
// What a common dialog component holds while its window is loaded.
#include <string>
#include <string_view>

#include "runtime/Paths.h"
#include "runtime/WindowLayout.h"

namespace qv::detail {

// Starts from the component's layout.
struct CommonDialogState {
  std::string title;
  std::string filter;
  HostPath fileName;  // the file last confirmed, as the system named it
};
// The component's state; raises the fatal "window not loaded" error when the
// window is not loaded.
CommonDialogState& FindCommonDialog(const WindowLayout& window, std::string_view control);

}  // namespace qv::detail
