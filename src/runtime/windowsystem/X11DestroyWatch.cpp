/*
 * Watches raw XCB traffic so that when another client destroys a FrameWindow's native window, the
 * frame hears of it and later X errors naming that window are swallowed. EnsureX11DestroyWatch
 * creates a single filter, owned by the application, and installs it. nativeEventFilter records
 * each destroyed frame's id in dead_, which its error branch then consults.
 */
#include "runtime/windowsystem/X11DestroyWatch.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <set>

#include "runtime/detail/FrameWindow.h"

namespace qv::detail {

namespace {

class DestroyWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  using QObject::QObject;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking off 0x80 drops the flag marking events sent by another client; a remaining kind of 0
    // is an X error, not an event.
    const int kind = event->response_type & ~0x80;
    if (kind == 0) {
      // Requests the toolkit still makes on a window that is gone.
      return dead_.count(reinterpret_cast<const xcb_generic_error_t*>(event)->resource_id) > 0;
    }
    if (kind != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    // Only the notification reported on the destroyed window itself is taken; copies reported to
    // other windows pass through untouched.
    if (destroyed->event != destroyed->window) return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* frame = qobject_cast<FrameWindow*>(widget);
      if (!frame || frame->internalWinId() != destroyed->window) continue;
      dead_.insert(destroyed->window);
      // Handled once the toolkit has finished with this event.
      QMetaObject::invokeMethod(frame, &FrameWindow::NativeWindowDestroyed, Qt::QueuedConnection);
      return true;
    }
    return false;
  }

 private:
  std::set<uint32_t> dead_;
};

}  // namespace

void EnsureX11DestroyWatch() {
  static QPointer<DestroyWatch> watch;
  // QPointer turns null when the application deletes the filter, so a later application gets a
  // fresh one; otherwise a second call is a no-op.
  if (watch || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  watch = new DestroyWatch(qApp);
  qApp->installNativeEventFilter(watch);
}

}  // namespace qv::detail
