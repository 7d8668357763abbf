#pragma once
// A loaded window: a frameless top-level widget of fixed outer size that draws
// its own frame and title bar through the style, holds the controls in a
// client-area child and runs the window-level keys (Tab, Esc, Enter).
#include <QWidget>
#include <functional>

#include "runtime/WindowLayout.h"
#include "runtime/detail/WindowGeometry.h"

class QKeyEvent;

namespace qv::detail {

class FrameWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FrameWindow(const WindowLayout& layout);

  QWidget* ClientArea() const { return client_; }
  QRect TitleBarRect() const;

  // The first visible and enabled Tab stop in the focus chain, which the
  // builder orders with QWidget::setTabOrder.
  QWidget* FirstTabStop() const;

  // Called for Esc and for the system's close command, both only when the
  // window's Esc setting is on; the runtime queues the window's destruction.
  std::function<void()> onCloseRequest;

  // Shown with activation and not yet made active by the window system.
  bool AwaitsActivation() const { return awaitsActivation_; }
  void ExpectActivation() { awaitsActivation_ = true; }

  // Another client destroyed the native window behind the window manager's
  // back. A window that Esc closes takes it as the close command; any other
  // is put back on screen as it was, in a new native window.
  void NativeWindowDestroyed();

  // Handles a key before the focused control sees it. True when consumed.
  bool HandleWindowKey(QKeyEvent* event, bool shortcutOverride);

 signals:
  // The window system has made the window active.
  void Activated();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const WindowLayout& layout_;
  NonClientMetrics metrics_;
  QWidget* client_ = nullptr;
  bool manualDrag_ = false;
  bool awaitsActivation_ = false;
  QPoint dragOffset_;
};

}  // namespace qv::detail
