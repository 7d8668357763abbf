// Focus, Tab order and the keys a window handles before its controls.
#include <QLineEdit>
#include <QTest>
#include <QCloseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "runtime/Events.h"
#include "runtime/detail/FrameWindow.h"

namespace qv {
namespace {

using test::Control;
using test::FocusName;
using test::FocusOrder;
using test::Press;
using test::Top;
using test::WaitFor;

int g_clicks = 0;
void Clicked() { ++g_clicks; }

ControlLayout Edit(std::string_view name, int top, bool tabStop = true) {
  return {.kind = ControlKind::EditBox, .name = name, .rect = {10, top, 100, 20}, .parent = "",
          .tabStop = tabStop, .text = ""};
}
ControlLayout Button(std::string_view name, int top, bool tabStop = true) {
  return {.kind = ControlKind::PushButton, .name = name, .rect = {120, top, 60, 20},
          .parent = "", .tabStop = tabStop, .text = name};
}

// Tab order runs from the last entry to the first over visible Tab stops:
// e1, b2, e3.
std::vector<ControlLayout> Controls() {
  std::vector<ControlLayout> c{Edit("e3", 10), Button("b2", 10), Edit("hidden", 40), Edit("e1", 70),
                               Button("notab", 70, false)};
  c[2].visible = false;
  return c;
}

const WindowLayout kClosing{.name = "Closing", .caption = "可关闭", .outerWidth = 220,
                            .outerHeight = 140, .escCloses = true, .controls = Controls()};
const WindowLayout kStaying{.name = "Staying", .caption = "不关闭", .outerWidth = 220,
                            .outerHeight = 140, .escCloses = false, .controls = Controls()};

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clicks = 0;
    // Every button of both windows counts its clicks.
    for (const WindowLayout* w : {&kClosing, &kStaying})
      for (const ControlLayout& c : w->controls)
        if (c.kind == ControlKind::PushButton) {
          const EventBinding click{PushButtonRef{w, c.name}, Clicked};
          BindEvents({&click, 1});
        }
  }
  void TearDown() override { test::UnloadAll({&kClosing, &kStaying}); }
  static void Load(const WindowLayout& w) {
    ASSERT_TRUE(LoadWindow(w));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Top(w)));
  }
};

TEST_F(Keyboard, FirstFocusGoesToTheFirstTabStop) {
  Load(kStaying);
  EXPECT_EQ(FocusName(kStaying), "e1");
}

TEST_F(Keyboard, TabAndShiftTabCycleThroughTheTabStops) {
  Load(kStaying);
  const std::vector<std::string> forward = FocusOrder(kStaying, 4, Qt::Key_Tab);
  const std::vector<std::string> backward =
      FocusOrder(kStaying, 4, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(forward, (std::vector<std::string>{"b2", "e3", "e1", "b2"}));
  EXPECT_EQ(backward, (std::vector<std::string>{"e1", "e3", "b2", "e1"}));
}

TEST_F(Keyboard, ActivationReturnsTheFocusToTheControlThatLastHadIt) {
  Load(kStaying);
  Press(kStaying, Qt::Key_Tab);
  Press(kStaying, Qt::Key_Tab);
  ASSERT_EQ(FocusName(kStaying), "e3");
  Load(kClosing);
  EXPECT_EQ(FocusName(kClosing), "e1");
  ASSERT_TRUE(LoadWindow(kStaying));  // loaded: brought forward
  ASSERT_TRUE(QTest::qWaitForWindowActive(Top(kStaying)));
  EXPECT_EQ(QApplication::focusWidget(), Control(kStaying, "e3"));
}

TEST_F(Keyboard, EscClosesOnlyTheWindowThatSaysSo) {
  Load(kStaying);
  Load(kClosing);
  QTest::keyClicks(Top(kClosing)->focusWidget(), "abc");
  Press(kClosing, Qt::Key_Escape);
  EXPECT_TRUE(IsWindowLoaded(kClosing));  // a close request is deferred like an unload
  EXPECT_TRUE(WaitFor([] { return !IsWindowLoaded(kClosing); }));
  EXPECT_TRUE(IsWindowLoaded(kStaying));

  Top(kStaying)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Top(kStaying)));
  Press(kStaying, Qt::Key_Escape);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(IsWindowLoaded(kStaying));
}

// The window manager's close command (Alt+F4, a taskbar's "close") reaches a
// window exactly where Esc would close it, and is a deferred close there too.
TEST_F(Keyboard, TheSystemsCloseCommandClosesOnlyWhereEscDoes) {
  const struct {
    const WindowLayout* window;
    bool closes;
  } cases[] = {{&kClosing, true}, {&kStaying, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window->name);
    Load(*c.window);
    // Delivered to the native window, the way the window system's request comes in.
    QCloseEvent close;
    QCoreApplication::sendEvent(Top(*c.window)->windowHandle(), &close);
    EXPECT_FALSE(close.isAccepted());  // never closed from inside the event
    EXPECT_TRUE(IsWindowLoaded(*c.window));
    EXPECT_TRUE(Top(*c.window)->isVisible());
    if (c.closes) {
      EXPECT_TRUE(WaitFor([&] { return !IsWindowLoaded(*c.window); }));
    } else {
      QApplication::processEvents();
      QApplication::processEvents();
      EXPECT_TRUE(IsWindowLoaded(*c.window));
      EXPECT_TRUE(Top(*c.window)->isVisible());
    }
  }
}

// Another client destroying the native window (xdotool windowclose) is taken
// as the close command where Esc closes the window; elsewhere the window
// comes back in a new native window, where it was and as it was.
TEST_F(Keyboard, ADestroyedNativeWindowClosesOnlyWhereEscDoes) {
  Load(kClosing);
  static_cast<detail::FrameWindow*>(Top(kClosing))->NativeWindowDestroyed();
  EXPECT_TRUE(WaitFor([] { return !IsWindowLoaded(kClosing); }));

  Load(kStaying);
  QWidget* top = Top(kStaying);
  QTest::keyClicks(top->focusWidget(), "abc");
  const QPoint place = top->pos();
  const WId native = top->internalWinId();
  static_cast<detail::FrameWindow*>(top)->NativeWindowDestroyed();
  QApplication::processEvents();
  EXPECT_TRUE(IsWindowLoaded(kStaying));
  EXPECT_TRUE(top->isVisible());
  EXPECT_NE(top->internalWinId(), native);
  EXPECT_EQ(top->pos(), place);
  EXPECT_EQ(static_cast<QLineEdit*>(Control(kStaying, "e1"))->text(), "abc");
}

TEST_F(Keyboard, EnterDoesNothingWithoutDefaultButtons) {
  Load(kStaying);
  auto* edit = static_cast<QLineEdit*>(Control(kStaying, "e1"));
  QTest::keyClicks(edit, "xy");
  Press(kStaying, Qt::Key_Return);
  Press(kStaying, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(FocusName(kStaying), "e1");
  EXPECT_EQ(edit->text(), QStringLiteral("xy"));
  Press(kStaying, Qt::Key_Tab);
  ASSERT_EQ(FocusName(kStaying), "b2");
  Press(kStaying, Qt::Key_Return);
  EXPECT_EQ(g_clicks, 0);
  EXPECT_EQ(FocusName(kStaying), "b2");
  EXPECT_TRUE(IsWindowLoaded(kStaying));
}

TEST_F(Keyboard, SpaceClicksTheFocusedButtonOnce) {
  Load(kStaying);
  Press(kStaying, Qt::Key_Tab);
  ASSERT_EQ(FocusName(kStaying), "b2");
  Press(kStaying, Qt::Key_Space);
  EXPECT_EQ(g_clicks, 1);
}

TEST_F(Keyboard, ClicksMoveTheFocusButNeverToNonTabControlsByTab) {
  Load(kStaying);
  QTest::mouseClick(Control(kStaying, "notab"), Qt::LeftButton);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(FocusName(kStaying), "notab");
  Press(kStaying, Qt::Key_Tab);  // not in the chain: Tab starts at the first stop
  EXPECT_EQ(FocusName(kStaying), "e1");
}

}  // namespace
}  // namespace qv
