// Loading, stacking, deferred destruction, the message loop and handles.
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "runtime/Events.h"
#include "runtime/PauseWithEvents.h"
#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/WindowGeometry.h"
#include "runtime/detail/WindowRecord.h"

namespace qv {
namespace {

using test::Control;
using test::Top;
using test::WaitFor;

// Shared by the handlers, the recorders and the tests, which compare its entries in order. SetUp
// clears it, and some tests clear it again once loading is done.
std::vector<std::string> g_log;

// Declared ahead because the handlers below refer to layouts that are defined after them.
extern const WindowLayout kOuter, kInner, kOther;

// Runs while LoadWindow(kOuter) is still under way and loads Inner from inside it. The expected
// log puts Inner's Created entry before "inner load ok", so the nested load runs Inner's Created
// handler before returning.
void OuterCreated() {
  g_log.push_back("outer created: inner loaded " + std::to_string(IsWindowLoaded(kInner)));
  g_log.push_back(std::string("inner load ") + (LoadWindow(kInner) ? "ok" : "failed"));
}
// Checks what a Created handler can rely on: its window's controls already exist, and the window
// is not yet visible.
void InnerCreated() {
  // Controls are there before the window is shown.
  QWidget* button = Control(kInner, "按钮");
  g_log.push_back(std::string("inner created, button ") + (button ? "exists" : "missing") +
                  ", window " + (Top(kInner)->isVisible() ? "visible" : "hidden"));
}
void OtherCreated() { g_log.push_back("other created"); }

// Unloads the inner window and pauses: its destruction runs inside the pause.
void UnloadInnerAndPause() {
  UnloadWindow(kInner);
  g_log.push_back("asked");
  // The destruction that UnloadWindow queued for Inner is dispatched during this 30 ms pause. That
  // is why the next entry reports Inner as no longer loaded.
  PauseWithEvents(30);
  g_log.push_back(std::string("after pause: inner loaded ") +
                  std::to_string(IsWindowLoaded(kInner)));
}

// Builds a tab-stop push button directly on the window's client area (empty parent), captioned
// with its own name.
ControlLayout Button(std::string_view name, Rect r) {
  return {.kind = ControlKind::PushButton, .name = name, .rect = r, .parent = "",
          .tabStop = true, .text = name};
}

const WindowLayout kOuter{.name = "Outer", .caption = "外窗", .outerWidth = 331, .outerHeight = 196,
                          .position = WindowPosition::CentredOnScreen,
                          .controls = {Button("按钮", {10, 10, 80, 24})}};
const WindowLayout kInner{.name = "Inner", .caption = "内窗", .outerWidth = 379, .outerHeight = 668,
                          .position = WindowPosition::CentredOnScreen,
                          .controls = {Button("按钮", {10, 10, 80, 24})}};
// AsStored puts the window at storedLeft/storedTop (40, 30) instead of centring it. The label
// names the picture box as its parent although the box comes later in the list, and this layout
// still loads, so a parent need not come before its children.
const WindowLayout kOther{
    .name = "Other",
    .caption = "其他",
    .outerWidth = 200,
    .outerHeight = 150,
    .storedLeft = 40,
    .storedTop = 30,
    .position = WindowPosition::AsStored,
    .controls = {
        // Two buttons on the same spot: the first entry is on top.
        Button("上", {20, 20, 60, 30}),
        Button("下", {20, 20, 60, 30}),
        ControlLayout{.kind = ControlKind::TransparentLabel,
                      .name = "标签",
                      .rect = {4, 6, 50, 16},
                      .parent = "框",
                      .text = "字"},
        ControlLayout{.kind = ControlKind::PictureBox,
                      .name = "框",
                      .rect = {100, 10, 80, 60},
                      .parent = "",
                      .text = "",
                      .picture = {.border = PictureBorder::SunkenDialogFrame}},
        ControlLayout{.kind = ControlKind::EditBox,
                      .name = "隐藏",
                      .rect = {10, 80, 60, 20},
                      .parent = "",
                      .visible = false,
                      .tabStop = true,
                      .text = ""},
    }};

// Handlers keyed by window and event, plus one keyed by a push button of Outer, which runs on its
// click. SetUp binds them before every test.
const EventBinding kBindings[] = {
    {kOuter, WindowEvent::Created, OuterCreated},
    {PushButtonRef{&kOuter, "按钮"}, UnloadInnerAndPause},
    {kInner, WindowEvent::Created, InnerCreated},
    {kOther, WindowEvent::Created, OtherCreated},
};

// Records the order in which top-level windows are shown and activated.
class ShowRecorder : public QObject {
 public:
  std::vector<QString> shown;
  std::vector<std::string> events;
  // Looks only at top-level widgets and always returns false, so the recorder watches events
  // without consuming them.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow()) return false;
    const QString title = static_cast<QWidget*>(o)->windowTitle();
    if (e->type() == QEvent::Show) {
      shown.push_back(title);
      events.push_back("show " + title.toStdString());
    } else if (e->type() == QEvent::WindowActivate) {
      events.push_back("active " + title.toStdString());
    }
    return false;
  }
};

// Logs "outer destroyed" and "inner destroyed" as the windows go: a window
// shown is hidden when it is destroyed, and is no longer loaded by then.
class DestroyRecorder : public QObject {
 public:
  // The Top() check skips Hide events of windows that are still loaded, such as minimising. Titles
  // are matched against the layouts' captions because the widget is no longer reachable through
  // Top() once unloaded.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Hide || !o->isWidgetType()) return false;
    const QWidget* widget = static_cast<QWidget*>(o);
    if (widget == Top(kOuter) || widget == Top(kInner)) return false;  // still loaded
    if (widget->windowTitle() == QString::fromUtf8(kOuter.caption.data())) {
      g_log.push_back("outer destroyed");
    } else if (widget->windowTitle() == QString::fromUtf8(kInner.caption.data())) {
      g_log.push_back("inner destroyed");
    }
    return false;
  }
};

// TearDown removes the destruction recorder before unloading every window, so windows destroyed
// during clean-up add nothing to g_log.
class WindowLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    BindEvents(kBindings);
    qApp->installEventFilter(&recorder_);
  }
  void TearDown() override {
    qApp->removeEventFilter(&recorder_);
    test::UnloadAll({&kOuter, &kInner, &kOther});
  }

 private:
  DestroyRecorder recorder_;
};

TEST_F(WindowLifecycle, CreatedHandlerRunsBeforeShowAndTheNestedWindowShowsFirst) {
  ShowRecorder recorder;
  qApp->installEventFilter(&recorder);
  ASSERT_TRUE(LoadWindow(kOuter));
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer created: inner loaded 0",
                                             "inner created, button exists, window hidden",
                                             "inner load ok"}));
  EXPECT_TRUE(IsWindowLoaded(kOuter));
  EXPECT_TRUE(IsWindowLoaded(kInner));
  // Waits for Outer to become the active window, so the show and activation events of both windows
  // have been recorded before the filter is removed.
  ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == Top(kOuter); }));
  qApp->removeEventFilter(&recorder);
  EXPECT_EQ(recorder.shown, (std::vector<QString>{"内窗", "外窗"}));
  // The outer window is shown only once the system has activated the inner
  // one, so it cannot be overtaken by a late activation of the inner one.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"show 内窗", "active 内窗", "show 外窗", "active 外窗"}));
}

// The frame rectangle must equal the layout's outer size at the centred position, and minimum size
// equal to maximum means the window cannot be resized. The client widget is found as the button's
// parent, and its rectangle (3, 25, w − 6, h − 28) matches the non-client metrics.
TEST_F(WindowLifecycle, WindowIsFramelessOfFixedOuterSizeAndCentred) {
  ASSERT_TRUE(LoadWindow(kOuter));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const WindowLayout* w : {&kOuter, &kInner}) {
    QWidget* top = Top(*w);
    ASSERT_NE(top, nullptr);
    const detail::Position p =
        detail::CentredOnScreen(screen.width(), screen.height(), w->outerWidth, w->outerHeight);
    EXPECT_EQ(top->frameGeometry(), QRect(p.left, p.top, w->outerWidth, w->outerHeight));
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(top->parentWidget(), nullptr);  // unowned: its own taskbar entry
    EXPECT_EQ(top->windowTitle().toStdString(), std::string(w->caption));
    QWidget* client = Control(*w, "按钮")->parentWidget();
    EXPECT_EQ(client->geometry(), QRect(3, 25, w->outerWidth - 6, w->outerHeight - 28));
  }
}

// childAt(30, 30) hits the spot both buttons cover, so it shows which of the two is on top.
TEST_F(WindowLifecycle, ControlsAreStackedPlacedAndFlaggedAsStored) {
  ASSERT_TRUE(LoadWindow(kOther));
  EXPECT_EQ(g_log, (std::vector<std::string>{"other created"}));
  QWidget* top = Top(kOther);
  EXPECT_EQ(top->pos(), QPoint(40, 30));
  QWidget* client = Control(kOther, "上")->parentWidget();
  EXPECT_EQ(client->childAt(30, 30), Control(kOther, "上"));
  // The label lies in the picture box's client area, inside its 5-pixel border.
  QWidget* label = Control(kOther, "标签");
  EXPECT_EQ(label->mapTo(Control(kOther, "框"), QPoint(0, 0)), QPoint(4 + 5, 6 + 5));
  EXPECT_TRUE(label->isVisible());
  EXPECT_FALSE(Control(kOther, "隐藏")->isVisible());
}

// The unload requests only mark the windows: both stay loaded, and nothing is destroyed until
// events are dispatched. Destruction then follows the order of the requests, Inner before Outer,
// and the repeated request for Inner adds no second destruction.
TEST_F(WindowLifecycle, UnloadIsDeferredAndRunsInTheOrderAsked) {
  ASSERT_TRUE(LoadWindow(kOuter));
  ASSERT_TRUE(WaitFor([] { return Top(kOuter)->isVisible(); }));
  g_log.clear();
  UnloadWindow(kInner);
  UnloadWindow(kOuter);
  UnloadWindow(kInner);  // already marked: nothing more
  EXPECT_TRUE(IsWindowLoaded(kInner));
  EXPECT_TRUE(IsWindowLoaded(kOuter));
  EXPECT_TRUE(g_log.empty());
  ASSERT_TRUE(WaitFor([] { return !IsWindowLoaded(kOuter) && !IsWindowLoaded(kInner); }));
  EXPECT_EQ(g_log, (std::vector<std::string>{"inner destroyed", "outer destroyed"}));
  UnloadWindow(kInner);  // not loaded: nothing happens
}

// click() runs the bound handler synchronously. Inner is destroyed inside that handler's pause,
// before the handler's last log entry.
TEST_F(WindowLifecycle, DestructionRunsInsideANestedDispatch) {
  ASSERT_TRUE(LoadWindow(kOuter));
  g_log.clear();
  static_cast<QPushButton*>(Control(kOuter, "按钮"))->click();
  EXPECT_EQ(g_log, (std::vector<std::string>{"asked", "inner destroyed",
                                             "after pause: inner loaded 0"}));
}

// Pauses of 0 and −5 ms leave Inner's queued destruction pending, while a 1 ms pause dispatches
// it.
TEST_F(WindowLifecycle, APauseOfZeroOrLessDispatchesNothing) {
  ASSERT_TRUE(LoadWindow(kOuter));
  UnloadWindow(kInner);
  for (int ms : {0, -5}) {
    PauseWithEvents(ms);
    EXPECT_TRUE(IsWindowLoaded(kInner)) << ms;
  }
  PauseWithEvents(1);
  EXPECT_FALSE(IsWindowLoaded(kInner));
}

// The timer fires inside RunMessageLoop. Outer's unload is asked before the click, so Outer is
// destroyed first, even though its button's handler still runs. The last window goes during the 30
// ms pause, yet the loop ends only after the handler returns, hence the elapsed time of at least
// 30 ms.
TEST_F(WindowLifecycle, MainLoopEndsAfterTheLastWindowOnceTheRunningHandlerHasEnded) {
  ASSERT_TRUE(LoadWindow(kOuter));
  ASSERT_TRUE(WaitFor([] { return Top(kOuter)->isVisible(); }));
  g_log.clear();
  // The click unloads Inner then pauses; meanwhile Outer goes too. The quit
  // request comes inside the pause, but only the main loop takes it.
  QTimer::singleShot(0, [] {
    UnloadWindow(kOuter);
    static_cast<QPushButton*>(Control(kOuter, "按钮"))->click();
  });
  QElapsedTimer clock;
  clock.start();
  RunMessageLoop();
  g_log.push_back("loop ended");
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_EQ(g_log, (std::vector<std::string>{"asked", "outer destroyed", "inner destroyed",
                                             "after pause: inner loaded 0", "loop ended"}));
}

// A window manager that never activates the earlier window: the next one is
// shown after a second all the same, unless it is unloaded before that.
TEST_F(WindowLifecycle, AWindowWaitsAtMostASecondForTheEarlierOnesActivation) {
  // Other is already active, so the expected activation never arrives, and Inner's show is held
  // back. It is not visible after 500 ms but is within 1500 ms.
  ASSERT_TRUE(LoadWindow(kOther));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == Top(kOther); }));
  auto* other = static_cast<detail::FrameWindow*>(Top(kOther));
  other->ExpectActivation();  // an activation that will not come

  ASSERT_TRUE(LoadWindow(kInner));
  EXPECT_TRUE(IsWindowLoaded(kInner));
  EXPECT_FALSE(WaitFor([] { return Top(kInner)->isVisible(); }, 500));
  EXPECT_TRUE(WaitFor([] { return Top(kInner)->isVisible(); }, 1500));

  // Second round: Inner is unloaded while its show is still held. Loading it again builds a new
  // window, and that one is still shown.
  test::UnloadAll({&kInner});
  other->ExpectActivation();
  ASSERT_TRUE(LoadWindow(kInner));
  UnloadWindow(kInner);
  EXPECT_TRUE(WaitFor([] { return !IsWindowLoaded(kInner); }));
  EXPECT_TRUE(LoadWindow(kInner));  // built anew while the first one's show was pending
  EXPECT_TRUE(WaitFor([] { return Top(kInner)->isVisible(); }, 1500));
}

// Loading a loaded window keeps the same widget, runs no Created handler again, and restores it
// from minimised.
TEST_F(WindowLifecycle, LoadingALoadedWindowOnlyBringsItForward) {
  ASSERT_TRUE(LoadWindow(kOther));
  const QWidget* before = Top(kOther);
  g_log.clear();
  EXPECT_TRUE(LoadWindow(kOther));
  EXPECT_EQ(Top(kOther), before);
  EXPECT_TRUE(g_log.empty());
  Top(kOther)->showMinimized();
  EXPECT_TRUE(LoadWindow(kOther));
  EXPECT_FALSE(Top(kOther)->isMinimized());
}

// Loading a window marked for unload destroys it immediately, so its button's handle stops
// resolving, then builds a new one and runs Created. The two event passes let the old queued
// request run and the old widget be deleted.
TEST_F(WindowLifecycle, LoadingAMarkedWindowDestroysItAtOnceAndBuildsItAnew) {
  ASSERT_TRUE(LoadWindow(kOther));
  const QPointer<QWidget> before = Top(kOther);
  const WindowHandle button = GetWindowHandle(ControlAddress{&kOther, "上"});
  UnloadWindow(kOther);
  g_log.clear();
  EXPECT_TRUE(LoadWindow(kOther));
  EXPECT_EQ(detail::WidgetForHandle(button), nullptr);
  EXPECT_NE(Top(kOther), before);
  EXPECT_EQ(g_log.front(), "other created");
  // The request queued for the old window finds no mark on the new one, and
  // the old one is deleted.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(IsWindowLoaded(kOther));
  EXPECT_TRUE(before.isNull());
}

// The dialog's nested loop dispatches the timer's unload. Destroying Other ends the dialog as
// Rejected, and once exec() returns Other is no longer loaded. run and result are static so the
// capture-less lambdas can reach them.
TEST_F(WindowLifecycle, DestroyingAWindowEndsItsModalDialog) {
  ASSERT_TRUE(LoadWindow(kOther));
  static int result = -1;
  static const auto run = [] {
    QDialog dialog(Top(kOther));
    QTimer::singleShot(0, [] { UnloadWindow(kOther); });
    result = dialog.exec();
    g_log.push_back(std::string("dialog returned, other loaded ") +
                    std::to_string(IsWindowLoaded(kOther)));
  };
  detail::RunHandler([] { run(); });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(g_log.back(), "dialog returned, other loaded 0");
}

// Three layouts that cannot be built: one without an outer size, one with two controls of the same
// name, and one whose label has a push button as its parent. Each load fails and leaves nothing
// loaded.
TEST_F(WindowLifecycle, LayoutsThatCannotBeBuiltFailToLoad) {
  static const WindowLayout noSize{.name = "a", .caption = "a", .controls = {}};
  static const WindowLayout twice{
      .name = "b", .caption = "b", .outerWidth = 100, .outerHeight = 100,
      .controls = {Button("同", {0, 0, 10, 10}), Button("同", {0, 0, 10, 10})}};
  static const WindowLayout badParent{
      .name = "c", .caption = "c", .outerWidth = 100, .outerHeight = 100,
      .controls = {Button("甲", {0, 0, 10, 10}),
                   ControlLayout{.kind = ControlKind::TransparentLabel, .name = "乙",
                                 .rect = {0, 0, 10, 10}, .parent = "甲", .text = ""}}};
  for (const WindowLayout* w : {&noSize, &twice, &badParent}) {
    EXPECT_FALSE(LoadWindow(*w)) << w->name;
    EXPECT_FALSE(IsWindowLoaded(*w)) << w->name;
  }
}

// Handles resolve only to controls: they are non-zero and distinct per control, 0 for an unknown
// name, and nothing for 0 or for the top-level window's own handle. A marked window's handles keep
// resolving until the destruction is dispatched.
TEST_F(WindowLifecycle, HandlesNameControlsOfLoadedWindowsOnly) {
  ASSERT_TRUE(LoadWindow(kOther));
  const WindowHandle button = GetWindowHandle(ControlAddress{&kOther, "上"});
  const WindowHandle box = GetWindowHandle(ControlAddress{&kOther, "框"});
  EXPECT_NE(button, 0u);
  EXPECT_NE(button, box);
  EXPECT_EQ(detail::WidgetForHandle(button)->objectName(), QStringLiteral("上"));
  EXPECT_EQ(GetWindowHandle(ControlAddress{&kOther, "无此组件"}), 0u);
  EXPECT_EQ(detail::WidgetForHandle(0), nullptr);
  EXPECT_EQ(detail::WidgetForHandle(detail::HandleOf(Top(kOther))), nullptr);
  UnloadWindow(kOther);
  EXPECT_NE(detail::WidgetForHandle(button), nullptr);  // still loaded until dispatched
  test::UnloadAll({&kOther});
  EXPECT_EQ(detail::WidgetForHandle(button), nullptr);
}

// Inside a running handler, the dispatched destruction unloads Other but does not delete the
// widget yet. The deletion happens only after the handler has returned.
TEST_F(WindowLifecycle, ADestroyedWindowIsDeletedOnlyOnceNoHandlerRuns) {
  ASSERT_TRUE(LoadWindow(kOther));
  static QPointer<QWidget> window;
  window = Top(kOther);
  detail::RunHandler([] {
    UnloadWindow(kOther);
    PauseWithEvents(20);
    g_log.push_back(std::string("in handler: loaded ") + std::to_string(IsWindowLoaded(kOther)) +
                    ", deleted " + std::to_string(window.isNull()));
  });
  EXPECT_EQ(g_log.back(), "in handler: loaded 0, deleted 0");
  EXPECT_TRUE(WaitFor([] { return window.isNull(); }));
}

}  // namespace
}  // namespace qv
