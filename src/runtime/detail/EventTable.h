#pragma once
// The handlers bound by BindEvents, looked up when an event happens.
#include <string_view>

#include "runtime/Events.h"

namespace qv::detail {

// The handler of a window's event, or nullptr when none is bound.
Handler WindowHandler(const WindowLayout& window, WindowEvent event);
// The clicked handler of a push button of the window, or nullptr.
Handler ClickedHandler(const WindowLayout& window, std::string_view button);

}  // namespace qv::detail
