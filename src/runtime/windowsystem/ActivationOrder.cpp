/*
 * Delays a window's show until every earlier pending window is activated or destroyed, or a second
 * passes. ShowAfterEarlierActivations gathers the pending windows; a DeferredShow parented to the
 * new window watches them and a timer, running the callback once.
 */
#include "runtime/windowsystem/ActivationOrder.h"

#include <QPointer>
#include <QTimer>
#include <vector>

#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/WindowRecord.h"

namespace qv::detail {

namespace {

constexpr int kActivationWaitMs = 1000;

// Null pointers from destroyed windows, and hidden windows, count as no longer waiting.
bool Pending(const FrameWindow* window) {
  return window && window->isVisible() && window->AwaitsActivation();
}

// Owned by the window to be shown, so it goes with that window.
class DeferredShow : public QObject {
 public:
  DeferredShow(FrameWindow& next, std::vector<QPointer<FrameWindow>> earlier,
               std::function<void()> show)
      : QObject(&next), earlier_(std::move(earlier)), show_(std::move(show)) {
    for (const QPointer<FrameWindow>& window : earlier_) {
      connect(window.data(), &FrameWindow::Activated, this, &DeferredShow::Check);
      connect(window.data(), &QObject::destroyed, this, &DeferredShow::Check);
    }
    QTimer::singleShot(kActivationWaitMs, this, &DeferredShow::Run);
  }

 private:
  void Check() {
    for (const QPointer<FrameWindow>& window : earlier_)
      if (Pending(window)) return;
    Run();
  }
  void Run() {
    if (!show_) return;
    const std::function<void()> show = std::move(show_);
    // Clearing show_ first makes the timer or a later signal return early, so the callback runs at
    // most once.
    show_ = nullptr;
    deleteLater();
    show();
  }

  std::vector<QPointer<FrameWindow>> earlier_;
  std::function<void()> show_;
};

}  // namespace

void ShowAfterEarlierActivations(FrameWindow& next, std::function<void()> show) {
  std::vector<QPointer<FrameWindow>> earlier;
  for (const auto& entry : State().windows) {
    FrameWindow* window = entry.second->window;
    // The window being shown is skipped so it never waits on itself.
    if (window != &next && Pending(window)) earlier.emplace_back(window);
  }
  if (earlier.empty()) {
    show();
  } else {
    new DeferredShow(next, std::move(earlier), std::move(show));
  }
}

}  // namespace qv::detail
