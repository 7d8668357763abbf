#pragma once
// Drivers for the modal dialogs a test's code opens: they act from the
// nested event loop the dialog runs, as a user would.
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace qv::test {

// Looks at the top-level windows every few milliseconds, from whatever event
// loop runs, nested dialog loops included.
class TopLevelPoller : public QObject {
 protected:
  TopLevelPoller();
  virtual void Poll() = 0;

 private:
  QTimer timer_;
};

// Answers every message box as it appears and records it.
class MessageCatcher : public TopLevelPoller {
 public:
  struct Seen {
    std::string title;
    std::string text;
    QMessageBox::Icon icon;
    std::string objectName;
  };
  // Writes "messages: N", then "message: <text>" for each, a line each, to
  // standard error: what a child process tells its death test.
  static void Report(const std::vector<Seen>& seen);
  MessageCatcher();
  // Runs while a box is up, before it is closed.
  std::function<void(QMessageBox&)> whileShown;
  std::vector<Seen> seen;

 private:
  void Poll() override;
};

// Acts on each file dialog of the program once, as soon as it shows.
class FileDialogDriver : public TopLevelPoller {
 public:
  explicit FileDialogDriver(std::function<void(QFileDialog&)> action);
  int dialogsSeen = 0;

  // Types a path into the name box and confirms, as a user would.
  static void Confirm(QFileDialog& dialog, const std::string& path);
  static void Cancel(QFileDialog& dialog);

 private:
  void Poll() override;
  std::function<void(QFileDialog&)> action_;
};

// Runs `action` once from the event loop after `delayMs` (inside whatever
// nested dispatch is running by then), unless `context` is gone by then.
void RunSoon(QObject* context, int delayMs, std::function<void()> action);

// A left click delivered as the window system would, so modality applies.
void ClickLikeAUser(QWidget* widget);

}  // namespace qv::test
