#include "runtime/detail/TransferBindings.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>
#include <QShortcut>
#include <optional>

#include "runtime/detail/EventTable.h"
#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/TransferData.h"
#include "runtime/detail/WindowRecord.h"

namespace qv::detail {

namespace {

const QMimeData* currentDrop = nullptr;


// While a dialog or a message box is up the program takes no drops, as it
// takes no other input.
bool ModalWindowUp() { return QGuiApplication::modalWindow() != nullptr; }

bool Usable(const QMimeData* data) {
  return data && (!LocalFilePath(*data).empty() || CarriesImage(*data));
}

// A drop is only read: copy (or link) it, never take a move, after which the
// source would delete its file.
std::optional<Qt::DropAction> ReadingAction(Qt::DropActions possible) {
  if (possible & Qt::CopyAction) return Qt::CopyAction;
  if (possible & Qt::LinkAction) return Qt::LinkAction;
  return std::nullopt;
}

// Takes drops anywhere on the window, in place of the window itself.
class DropTarget : public QObject {
 public:
  DropTarget(QWidget& window, const WindowLayout& layout) : QObject(&window), layout_(layout) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Read once per drag: asking the source again on every move is slow.
        acceptable_ = Handled() && ReadingAction(drag->possibleActions()) &&
                      Usable(drag->mimeData());
        Answer(*drag);
        return true;
      }
      case QEvent::DragMove: Answer(*static_cast<QDragMoveEvent*>(event)); return true;
      case QEvent::Drop: Dropped(*static_cast<QDropEvent*>(event)); return true;
      default: return false;
    }
  }

 private:
  void Answer(QDropEvent& drag) {
    const auto action = ReadingAction(drag.possibleActions());
    if (!acceptable_ || !action || ModalWindowUp()) {
      drag.ignore();
      return;
    }
    drag.setDropAction(*action);
    drag.accept();
  }

  void Dropped(QDropEvent& drop) {
    const auto action = ReadingAction(drop.possibleActions());
    const Handler handler = WindowHandler(layout_, WindowEvent::DropReceived);
    if (!handler || !action || ModalWindowUp() || !Usable(drop.mimeData())) {
      drop.ignore();
      return;
    }
    drop.setDropAction(*action);
    drop.accept();
    const QMimeData* outer = currentDrop;
    currentDrop = drop.mimeData();
    RunHandler(handler);
    currentDrop = outer;
  }

  bool Handled() const { return WindowHandler(layout_, WindowEvent::DropReceived) != nullptr; }

  const WindowLayout& layout_;
  bool acceptable_ = false;
};

// Edit boxes claim their own Ctrl+V and Ctrl+C before a window's shortcut
// sees them, so text paste and copy stay theirs.
// The handler is looked up when the key comes, so a binding made after the
// window was loaded counts; without one the key does nothing.
void BindKey(QWidget& window, const WindowLayout& layout, QKeyCombination keys,
             WindowEvent event) {
  auto* shortcut = new QShortcut(QKeySequence(keys), &window);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, &window, [&layout, event] {
    if (Handler handler = WindowHandler(layout, event)) RunHandler(handler);
  });
}

}  // namespace

void BindTransferEvents(WindowRecord& record) {
  const WindowLayout& layout = *record.layout;
  FrameWindow& window = *record.window;
  new DropTarget(window, layout);
  BindKey(window, layout, Qt::CTRL | Qt::Key_V, WindowEvent::PasteKey);
  BindKey(window, layout, Qt::CTRL | Qt::Key_C, WindowEvent::CopyKey);
  BindKey(window, layout, Qt::CTRL | Qt::Key_S, WindowEvent::SaveKey);
}

const QMimeData* CurrentDrop() { return currentDrop; }

}  // namespace qv::detail
