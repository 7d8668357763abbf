// Loading and destroying windows, and the message loop.
#include "runtime/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>

#include "runtime/windowsystem/ActivationOrder.h"
#include "runtime/detail/Dispatcher.h"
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

void RaiseWindowEvent(const WindowLayout& layout, WindowEvent event) {
  RunHandler(WindowHandler(layout, event));
}

void CloseRequest(const WindowLayout* layout) {
  WindowRecord* record = FindWindow(*layout);
  if (!record || record->unloadMark) return;
  RaiseWindowEvent(*layout, WindowEvent::MayClose);
  record = FindWindow(*layout);
  if (!record || record->unloadMark) return;
  record->unloadMark = true;
  QueueDestruction(*layout);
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
  record.window->onCloseRequest = [layout] { CloseRequest(layout); };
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

void ShowAndActivate(FrameWindow& window, bool modal) {
  if (modal) window.setWindowModality(Qt::ApplicationModal);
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
  if (s.handlerDepth == 0 && !s.graveyard.empty()) Dispatcher::Instance().PostReap();
}

void QueueDestruction(const WindowLayout& window) {
  Dispatcher::Instance().PostDestruction(&window);
}

void DestroyWindow(WindowRecord& record) {
  RuntimeState& s = State();
  const WindowLayout* layout = record.layout;
  RaiseWindowEvent(*layout, WindowEvent::WillBeDestroyed);
  auto it = s.windows.find(layout);
  if (it == s.windows.end() || it->second.get() != &record) return;
  std::unique_ptr<WindowRecord> gone = std::move(it->second);
  s.windows.erase(it);

  ForgetHandle(gone->handle);
  for (auto& c : gone->controls) ForgetHandle(c->handle);
  if (FrameWindow* window = gone->window) {
    window->onCloseRequest = nullptr;
    // A modal dialog of this window (a file dialog, a message box) goes with
    // it: its exec returns.
    for (QDialog* dialog : window->findChildren<QDialog*>())
      if (dialog->isVisible()) dialog->reject();
    window->hide();
    s.graveyard.push_back(window);
    Dispatcher::Instance().PostReap();
  }
  if (s.endWhenNoWindowLeft && s.windows.empty()) Dispatcher::Instance().PostQuit();
}

void ReapDestroyedWindows() {
  RuntimeState& s = State();
  if (s.handlerDepth > 0) return;  // RunHandler asks again when the last one returns
  std::vector<QPointer<QWidget>> dead;
  dead.swap(s.graveyard);
  for (const QPointer<QWidget>& w : dead) delete w.data();
}

}  // namespace detail

bool LoadWindow(const WindowLayout& window, const WindowLayout* parent, bool modal) {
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
  WindowRecord* owner = parent ? FindWindow(*parent) : nullptr;
  std::unique_ptr<WindowRecord> built = BuildWindow(window, owner ? owner->window.data() : nullptr);
  if (!built) return false;
  WindowRecord* record = built.get();
  ConnectEvents(*record);
  State().windows[&window] = std::move(built);

  RaiseWindowEvent(window, WindowEvent::Created);
  if (FindWindow(window) != record) return false;  // destroyed by its own created handler
  RaiseWindowEvent(window, WindowEvent::Moved);
  RaiseWindowEvent(window, WindowEvent::Resized);
  if (FindWindow(window) != record) return false;
  if (!window.visible) return true;
  const QPointer<FrameWindow> frame = record->window;
  ShowAfterEarlierActivations(*frame, [&window, frame, modal] {
    // Not shown when it was destroyed or marked for unloading meanwhile.
    const WindowRecord* loaded = FindWindow(window);
    if (loaded && !loaded->unloadMark && loaded->window == frame)
      ShowAndActivate(*frame, modal);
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
  detail::ReapDestroyedWindows();
}

}  // namespace qv
