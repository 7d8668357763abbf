// Bound handlers: found by window and control name, replaced by a later
// binding, unbound by a null one.
#include <QPushButton>
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "runtime/Events.h"

namespace qv {
namespace {

// Checks that BindEvents ties each handler to a window and a control name, so two windows whose
// buttons share a name keep separate handlers. It also checks that a later binding replaces an
// earlier one and that a null binding removes it. Handlers append to g_ran, whose order shows
// which ran and when. SetUp clears it and binds null for every event used, so no handler carries
// over from one test to the next.
std::vector<std::string> g_ran;
void RanA() { g_ran.push_back("a"); }
void RanB() { g_ran.push_back("b"); }
void RanC() { g_ran.push_back("c"); }
void FirstCreated() { g_ran.push_back("first created"); }

ControlLayout Button() {
  return {.kind = ControlKind::PushButton, .name = "按钮1", .rect = {10, 10, 80, 24},
          .parent = "", .tabStop = true, .text = "按"};
}

// Two windows whose buttons share a name, as the program's windows do.
const WindowLayout kFirst{.name = "First", .caption = "一", .outerWidth = 200,
                          .outerHeight = 120, .controls = {Button()}};
const WindowLayout kSecond{.name = "Second", .caption = "二", .outerWidth = 200,
                           .outerHeight = 120, .controls = {Button()}};
const PushButtonRef kFirstButton{&kFirst, "按钮1"};
const PushButtonRef kSecondButton{&kSecond, "按钮1"};

// QPushButton::click emits the button's signals at once, so any bound handler has run by the time
// Click returns.
void Click(PushButtonRef button) { static_cast<QPushButton*>(test::Control(button))->click(); }

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ran.clear();
    const EventBinding none[] = {{kFirstButton, nullptr},
                                 {kSecondButton, nullptr},
                                 {kFirst, WindowEvent::Created, nullptr}};
    BindEvents(none);
  }
  void TearDown() override { test::UnloadAll({&kFirst, &kSecond}); }
};

TEST_F(Events, AClickRunsTheHandlerOfThatWindowsButtonOnly) {
  const EventBinding bindings[] = {{kFirstButton, RanA},
                                   {kSecondButton, RanB},
                                   {kFirst, WindowEvent::Created, FirstCreated}};
  BindEvents(bindings);
  ASSERT_TRUE(LoadWindow(kFirst));
  ASSERT_TRUE(LoadWindow(kSecond));
  Click(kSecondButton);
  Click(kFirstButton);
  // The Created handler runs while First loads, before either click; the clicks then run in the
  // order they were made.
  EXPECT_EQ(g_ran, (std::vector<std::string>{"first created", "b", "a"}));
}

TEST_F(Events, ALaterBindingReplacesTheEarlierOneAndANullOneUnbinds) {
  const EventBinding first[] = {{kFirstButton, RanA}};
  BindEvents(first);
  ASSERT_TRUE(LoadWindow(kFirst));
  const EventBinding later[] = {{kFirstButton, RanC}};
  // Rebinding after the window is loaded still takes effect on the existing button.
  BindEvents(later);
  Click(kFirstButton);
  const EventBinding none[] = {{kFirstButton, nullptr}};
  BindEvents(none);
  Click(kFirstButton);
  // Only "c" is recorded: RanA was replaced before any click, and the click after the null binding
  // ran nothing.
  EXPECT_EQ(g_ran, (std::vector<std::string>{"c"}));
}

}  // namespace
}  // namespace qv
