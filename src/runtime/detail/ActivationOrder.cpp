/*
 * Before the next window is shown, waits in turn for each other loaded window that is visible and
 * still awaiting activation. All of these waits share one deadline.
 */
#include "runtime/detail/ActivationOrder.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/WindowRecord.h"

namespace qv::detail {

namespace {

// The total for all earlier windows together, not for each one: later windows get only what the
// first ones left.
constexpr int kActivationWaitMs = 1000;

// A window deleted through its QPointer, hidden, or already activated no longer counts as pending.
bool Pending(const FrameWindow* window) {
  return window && window->isVisible() && window->AwaitsActivation();
}

}  // namespace

void AwaitEarlierActivations(const FrameWindow& next) {
  // The windows are held as QPointers, because queued deletions can run inside the nested loops
  // below.
  std::vector<QPointer<FrameWindow>> earlier;
  for (const auto& entry : State().windows) {
    FrameWindow* window = entry.second->window;
    if (window != &next && Pending(window)) earlier.emplace_back(window);
  }
  const QDeadlineTimer deadline(kActivationWaitMs);
  for (const QPointer<FrameWindow>& window : earlier) {
    // Once the deadline has passed, the remaining windows are skipped without waiting.
    if (!Pending(window) || deadline.hasExpired()) continue;
    QEventLoop loop;
    // The nested loop ends on the window's activation, its destruction or the remaining time,
    // whichever comes first.
    QObject::connect(window.data(), &FrameWindow::Activated, &loop, &QEventLoop::quit);
    QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
    // Checked again: a window can have been activated while it was listed.
    if (Pending(window)) loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

}  // namespace qv::detail
