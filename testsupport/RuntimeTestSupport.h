#pragma once
// Look-ups, waits and key presses for tests of the runtime's windows.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Controls.h"
#include "runtime/Windows.h"
#include "runtime/detail/WidgetLookup.h"

namespace qv::test {

// Dispatches events until the condition holds or the time runs out.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Unloads the windows and waits until they are gone.
inline void UnloadAll(std::initializer_list<const WindowLayout*> windows) {
  for (const WindowLayout* w : windows) UnloadWindow(*w);
  WaitFor([&] {
    for (const WindowLayout* w : windows)
      if (IsWindowLoaded(*w)) return false;
    return true;
  });
  QApplication::processEvents();
}

inline QWidget* Control(const WindowLayout& window, std::string_view name) {
  return detail::WidgetForHandle(GetWindowHandle(ControlAddress{&window, name}));
}

inline QWidget* Control(ControlAddress control) {
  return detail::WidgetForHandle(GetWindowHandle(control));
}

inline QWidget* Top(const WindowLayout& window) { return detail::TopLevelWidget(window); }

// Name of the focused control of a window ("" when none).
inline std::string FocusName(const WindowLayout& window) {
  QWidget* top = Top(window);
  QWidget* f = top ? top->focusWidget() : nullptr;
  return f ? f->objectName().toStdString() : std::string();
}

// Presses a key in the window's focused control, or in the window itself
// when no control has the focus.
inline void Press(const WindowLayout& window, Qt::Key key,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = Top(window)->focusWidget();
  QTest::keyClick(focus ? focus : Top(window), key, modifiers);
}

// Presses the key `presses` times in the window and gives the name of the
// focused control after each press: the order Tab (or Shift+Tab, or Enter
// where it moves the focus) walks.
inline std::vector<std::string> FocusOrder(const WindowLayout& window, int presses, Qt::Key key,
                                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  std::vector<std::string> names;
  for (int i = 0; i < presses; ++i) {
    Press(window, key, modifiers);
    names.push_back(FocusName(window));
  }
  return names;
}

}  // namespace qv::test
