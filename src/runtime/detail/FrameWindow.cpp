/*
 * Runs a frameless top-level window that paints its own frame and title bar through the style and
 * holds the controls in a child placed inside them. HandleWindowKey catches the window keys. Esc,
 * the system's close command and a lost native window each lead to onCloseRequest when the
 * window's Esc setting is on. Activation restores the focus and emits Activated. Dragging the
 * title bar moves the window, through the window system where it can and by hand otherwise.
 */
#include "runtime/detail/FrameWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QWindow>

#include "runtime/detail/Edges.h"

namespace qv::detail {

FrameWindow::FrameWindow(const WindowLayout& layout)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), layout_(layout), metrics_(MetricsFor(layout)) {
  // Closing never deletes the widget, and closeEvent ignores the close anyway.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromUtf8(layout.caption.data(), qsizetype(layout.caption.size())));
  setFixedSize(layout.outerWidth, layout.outerHeight);
  // The window itself takes no focus, so Tab moves only among the controls.
  setFocusPolicy(Qt::NoFocus);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  // A layout smaller than its frame and title bar gives an empty client area rather than a
  // negative size.
  client_->setGeometry(metrics_.ClientLeft(), metrics_.ClientTop(),
                       std::max(0, metrics_.ClientWidth(layout.outerWidth)),
                       std::max(0, metrics_.ClientHeight(layout.outerHeight)));
}

QRect FrameWindow::TitleBarRect() const {
  return QRect(metrics_.frame, metrics_.frame, width() - 2 * metrics_.frame, metrics_.titleBar);
}

QWidget* FrameWindow::FirstTabStop() const {
  // Follows the chain until it loops back to the window.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && isAncestorOf(w) && w->isVisibleTo(this) &&
        w->isEnabled())
      return w;
  }
  return nullptr;
}

bool FrameWindow::HandleWindowKey(QKeyEvent* event, bool shortcutOverride) {
  // The keypad flag is dropped, so keypad Enter with no other modifier counts as plain.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool plainOrShift = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  bool ours = false;
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      ours = plainOrShift;
      break;
    case Qt::Key_Escape:
      ours = layout_.escCloses && mods == Qt::NoModifier;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No control here is a default button: Enter does nothing at all.
      ours = mods == Qt::NoModifier;
      break;
    default:
      break;
  }
  if (!ours) return false;
  event->accept();
  // For a shortcut override, accepting only claims the key so that it arrives later as a key
  // press; acting now as well would act twice.
  if (shortcutOverride) return true;
  switch (event->key()) {
    case Qt::Key_Tab:
      // Shift+Tab comes either as Tab with Shift or as Backtab, and both go backwards.
      focusNextPrevChild(!(mods & Qt::ShiftModifier));
      break;
    case Qt::Key_Backtab:
      focusNextPrevChild(false);
      break;
    case Qt::Key_Escape:
      if (onCloseRequest) onCloseRequest();
      break;
    default:
      break;
  }
  return true;
}

bool FrameWindow::event(QEvent* event) {
  if (event->type() == QEvent::Hide) awaitsActivation_ = false;
  if (event->type() == QEvent::WindowActivate) {
    // Activation gives the focus back to the control that last had it, or on
    // the first activation to the first Tab stop.
    QWidget* focus = focusWidget();
    // The case of no focus, focus on the window itself, or a control since hidden or disabled.
    if (!focus || focus == this || !focus->isVisible() || !focus->isEnabled()) {
      if (QWidget* first = FirstTabStop()) first->setFocus(Qt::ActiveWindowFocusReason);
    }
    awaitsActivation_ = false;
    // The base class runs before Activated is emitted, so its receivers see the window active.
    const bool handled = QWidget::event(event);
    emit Activated();
    return handled;
  }
  return QWidget::event(event);
}

void FrameWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool active = isActiveWindow();
  const QStyle::State state = QStyle::State_Enabled | (active ? QStyle::State_Active
                                                              : QStyle::State_None);
  painter.fillRect(QRect(QPoint(metrics_.frame, metrics_.frame + metrics_.titleBar),
                         QPoint(width() - metrics_.frame - 1, height() - metrics_.frame - 1)),
                   palette().color(QPalette::Button));
  if (metrics_.frame > 0) {
    QStyleOptionFrame frameOpt;
    frameOpt.initFrom(this);
    frameOpt.rect = rect();
    frameOpt.lineWidth = metrics_.frame;
    frameOpt.midLineWidth = 0;
    frameOpt.state = state;
    style()->drawPrimitive(QStyle::PE_FrameWindow, &frameOpt, &painter, this);
  }
  if (metrics_.titleBar > 0) {
    QStyleOptionTitleBar titleOpt;
    titleOpt.initFrom(this);
    titleOpt.rect = TitleBarRect();
    titleOpt.text = windowTitle();
    titleOpt.icon = QIcon();
    titleOpt.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
    // Only the caption is drawn, since the title bar has no buttons.
    titleOpt.subControls = QStyle::SC_TitleBarLabel;
    titleOpt.activeSubControls = QStyle::SC_None;
    titleOpt.titleBarState = 0;
    titleOpt.state = state;
    titleOpt.palette = palette();
    style()->drawComplexControl(QStyle::CC_TitleBar, &titleOpt, &painter, this);
  }
}

void FrameWindow::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
      // The frame and title bar colours follow activation, style, palette and font.
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  // The window has no control box, so the window manager's close command
  // (Alt+F4, a taskbar's "close") stands in for the one key that closes it:
  // it is a close request exactly where Esc is one, and ignored elsewhere.
  // The runtime destroys the window later, never from inside this event.
  event->ignore();
  if (layout_.escCloses && onCloseRequest) onCloseRequest();
}

void FrameWindow::NativeWindowDestroyed() {
  if (!isVisible()) return;
  if (layout_.escCloses) {
    if (onCloseRequest) onCloseRequest();
    return;
  }
  // destroy releases the native window, and show makes a new one.
  hide();
  destroy();
  show();
  raise();
}

void FrameWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && TitleBarRect().contains(event->position().toPoint())) {
    event->accept();
    // The window system moves the window when it can; otherwise mouse moves drag it by hand.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    manualDrag_ = true;
    // The cursor's offset from the window's corner stays fixed. Pressed at (300, 210) with the
    // corner at (250, 200), the offset is (50, 10), and a move to (400, 300) puts the window at
    // (350, 290).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    return;
  }
  QWidget::mousePressEvent(event);
}

void FrameWindow::mouseMoveEvent(QMouseEvent* event) {
  if (manualDrag_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void FrameWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (manualDrag_ && event->button() == Qt::LeftButton) {
    manualDrag_ = false;
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace qv::detail
