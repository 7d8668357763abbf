// Loading and destroying windows, and the message loop.
#include "runtime/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "runtime/windowsystem/ActivationOrder.h"
#include "runtime/detail/EventTable.h"
#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/KeyFilter.h"
#include "runtime/detail/PushButton.h"
#include "runtime/detail/TransferBindings.h"
#include "runtime/detail/WindowBuilder.h"
#include "runtime/detail/WindowRecord.h"
#include "runtime/windowsystem/X11DestroyWatch.h"

namespace qv {

namespace detail {

namespace {

// Runs `call` on a later dispatch, nested ones included, in the order asked.
template <typename Call>
void Queue(Call call) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// Ends the main loop once no window is left. A nested dispatch that runs this
// keeps going; the main loop ends once control is back there.
void QueueQuit() {
  Queue([] {
    RuntimeState& s = State();
    if (s.mainLoop && s.windows.empty()) s.mainLoop->exit(0);
  });
}

// Windows destroyed whose widgets are still there.
std::vector<FrameWindow*> DestroyedWindows() {
  std::vector<FrameWindow*> destroyed;
  const auto& loaded = State().windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<FrameWindow*>(widget);
    if (window && std::none_of(loaded.begin(), loaded.end(), [window](const auto& entry) {
          return entry.second->window == window;
        }))
      destroyed.push_back(window);
  }
  return destroyed;
}

// Deletes a destroyed window on a later dispatch when no handler is running
// then; otherwise the last handler to return asks again.
void QueueDeletion(FrameWindow* window) {
  Queue([window = QPointer<FrameWindow>(window)] {
    if (State().handlerDepth == 0) delete window.data();
  });
}

void ConnectEvents(WindowRecord& record) {
  const WindowLayout* layout = record.layout;
  for (auto& control : record.controls) {
    auto* button = qobject_cast<PushButton*>(control->widget.data());
    if (!button) continue;
    const std::string_view name = control->layout->name;
    QObject::connect(button, &QPushButton::clicked, button,
                     [layout, name] { RunHandler(ClickedHandler(*layout, name)); });
  }
  // Closing from the title bar unloads the window as the program does.
  record.window->onCloseRequest = [layout] { UnloadWindow(*layout); };
  BindTransferEvents(record);
}

void BringForward(FrameWindow& window) {
  if (window.isMinimized()) {
    window.showNormal();
  } else {
    window.raise();
    window.activateWindow();
  }
}

void ShowAndActivate(FrameWindow& window) {
  if (QWidget* first = window.FirstTabStop(); first && !window.focusWidget())
    first->setFocus(Qt::OtherFocusReason);
  window.show();
  window.ExpectActivation();
  window.raise();
  window.activateWindow();
}

}  // namespace

void RunHandler(Handler handler) {
  if (!handler) return;
  RuntimeState& s = State();
  ++s.handlerDepth;
  handler();
  --s.handlerDepth;
  if (s.handlerDepth == 0)
    for (FrameWindow* window : DestroyedWindows()) QueueDeletion(window);
}

void QueueDestruction(const WindowLayout& window) {
  Queue([layout = &window] {
    WindowRecord* record = FindWindow(*layout);
    if (!record || !record->unloadMark) return;  // already gone or rebuilt meanwhile
    record->unloadMark = false;
    DestroyWindow(*record);
  });
}

void DestroyWindow(WindowRecord& record) {
  RuntimeState& s = State();
  const std::unique_ptr<WindowRecord> gone = std::move(s.windows.at(record.layout));
  s.windows.erase(gone->layout);
  if (FrameWindow* window = gone->window) {
    window->onCloseRequest = nullptr;
    // A modal dialog of this window (a file dialog, a message box) goes with
    // it: its exec returns.
    for (QDialog* dialog : window->findChildren<QDialog*>())
      if (dialog->isVisible()) dialog->reject();
    window->hide();
    QueueDeletion(window);
  }
  if (s.endWhenNoWindowLeft && s.windows.empty()) QueueQuit();
}

}  // namespace detail

bool LoadWindow(const WindowLayout& window) {
  using namespace detail;
  EnsureWindowKeyFilter();
  EnsureX11DestroyWatch();
  if (WindowRecord* loaded = FindWindow(window)) {
    if (!loaded->unloadMark) {
      BringForward(*loaded->window);
      return true;
    }
    loaded->unloadMark = false;
    DestroyWindow(*loaded);
  }
  std::unique_ptr<WindowRecord> built = BuildWindow(window);
  if (!built) return false;
  WindowRecord* record = built.get();
  ConnectEvents(*record);
  State().windows[&window] = std::move(built);

  RunHandler(WindowHandler(window, WindowEvent::Created));
  if (FindWindow(window) != record) return false;  // destroyed by its own created handler
  const QPointer<FrameWindow> frame = record->window;
  ShowAfterEarlierActivations(*frame, [&window, frame] {
    // Not shown when it was destroyed or marked for unloading meanwhile.
    const WindowRecord* loaded = FindWindow(window);
    if (loaded && !loaded->unloadMark && loaded->window == frame)
      ShowAndActivate(*frame);
  });
  return true;
}

void UnloadWindow(const WindowLayout& window) {
  detail::WindowRecord* record = detail::FindWindow(window);
  if (!record || record->unloadMark) return;
  record->unloadMark = true;
  detail::QueueDestruction(window);
}

bool IsWindowLoaded(const WindowLayout& window) { return detail::FindWindow(window) != nullptr; }

void RunMessageLoop() {
  detail::RuntimeState& s = detail::State();
  s.endWhenNoWindowLeft = true;
  if (!s.windows.empty()) {
    QEventLoop loop;
    s.mainLoop = &loop;
    loop.exec();
    s.mainLoop = nullptr;
  }
  s.endWhenNoWindowLeft = false;
  for (detail::FrameWindow* window : detail::DestroyedWindows()) delete window;
}

}  // namespace qv
