/*
 * Drives modal dialogs from timers. TopLevelPoller starts a repeating 5 ms timer and calls the
 * subclass's Poll on each tick, and Poll walks the top-level widgets. MessageCatcher records each
 * visible message box, runs whileShown, then clicks the box's first button. FileDialogDriver
 * passes each visible dialog named "qv_file_dialog" to its action. Both set the "qv_seen" property
 * on a widget, so it is handled once even if it stays up over several ticks.
 */
#include "ModalDrivers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <iostream>

namespace qv::test {

TopLevelPoller::TopLevelPoller() {
  timer_.setInterval(5);
  // A timer fires from whichever event loop is running, so Poll also runs inside a dialog's nested
  // exec while the test's own call is blocked.
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
  timer_.start();
}

MessageCatcher::MessageCatcher() = default;

void MessageCatcher::Report(const std::vector<Seen>& seen) {
  std::cerr << "messages: " << seen.size() << "\n";
  for (const Seen& message : seen) std::cerr << "message: " << message.text << "\n";
}

void MessageCatcher::Poll() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible() || box->property("qv_seen").toBool()) {
      continue;
    }
    box->setProperty("qv_seen", true);
    seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                    box->objectName().toStdString()});
    // whileShown may close or delete the box, so the box is checked again through QPointer before
    // the click.
    const QPointer<QMessageBox> guard = box;
    if (whileShown) whileShown(*box);
    // A box already answered while shown is not clicked again.
    if (guard && guard->isVisible() && !guard->buttons().isEmpty())
      guard->buttons().front()->click();
  }
}

FileDialogDriver::FileDialogDriver(std::function<void(QFileDialog&)> action)
    : action_(std::move(action)) {}

void FileDialogDriver::Poll() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    if (dialog == nullptr || dialog->objectName() != "qv_file_dialog" || !dialog->isVisible() ||
        dialog->property("qv_seen").toBool()) {
      continue;
    }
    dialog->setProperty("qv_seen", true);
    // Each dialog is counted once, so a test can check how many dialogs the code opened.
    ++dialogsSeen;
    action_(*dialog);
  }
}

void FileDialogDriver::Confirm(QFileDialog& dialog, const std::string& path) {
  auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  // If the name box is missing, the test fails and Confirm returns before typing anything.
  ASSERT_NE(name, nullptr);
  // Typing into the focused name box drops the earlier selection of the list.
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
    if (view->selectionModel() != nullptr) view->selectionModel()->clear();
  }
  name->setText(QString::fromStdString(path));
  QMetaObject::invokeMethod(&dialog, "accept");
}

void FileDialogDriver::Cancel(QFileDialog& dialog) { dialog.reject(); }

void RunSoon(QObject* context, int delayMs, std::function<void()> action) {
  QTimer::singleShot(delayMs, context, std::move(action));
}

void ClickLikeAUser(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QWidget* top = widget->window();
  // The click goes to the QWindow, so the widget must be in a shown window. The point is the
  // widget's centre in that window's coordinates.
  ASSERT_NE(top->windowHandle(), nullptr);
  const QPoint at = widget->mapTo(top, widget->rect().center());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace qv::test
