// The program's binding table leaves no button of either window dead and
// gives both windows their created handlers.
#include <gtest/gtest.h>

#include "app/ProgramEvents.h"
#include "runtime/detail/EventTable.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv {
namespace {

TEST(ProgramEvents, EveryButtonAndBothCreatedEventsAreBound) {
  BindProgramEvents();
  for (const WindowLayout* window : {&ToolbarWindow, &StageWindow}) {
    EXPECT_NE(detail::WindowHandler(*window, WindowEvent::Created), nullptr) << window->name;
    for (const ControlLayout& control : window->controls) {
      if (control.kind != ControlKind::PushButton) continue;
      EXPECT_NE(detail::ClickedHandler(*window, control.name), nullptr)
          << window->name << " " << control.name;
    }
  }
}

}  // namespace
}  // namespace qv
