// The runtime's message boxes and file dialog settings.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DialogWindow.h"
#include "ModalDrivers.h"
#include "PixelChecks.h"
#include "RuntimeTestSupport.h"
#include "runtime/FileDialog.h"
#include "runtime/MessageBox.h"
#include "runtime/detail/CommonDialogState.h"

namespace qv::test {
namespace {

// The dialog window loaded, and a folder of the user's own pictures.
class RuntimeDialogsTest : public ::testing::Test {
 protected:
  // Loading the window makes its common-dialog state available to FindCommonDialog.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    pictures = folder.path().toStdString();
    ASSERT_TRUE(LoadWindow(kDialogWindow));
  }
  void TearDown() override { UnloadAll({&kDialogWindow}); }

  QTemporaryDir folder;
  // The temporary folder's path as bytes, for building file paths.
  std::string pictures;
};

// Presses the given button of the next message box, or closes it as Esc
// does for NoButton.
class BoxAnswer : public QObject {
 public:
  // Polls every 5 ms from construction, so a box opened later by a blocking call is answered from
  // within that call's event loop.
  explicit BoxAnswer(QMessageBox::StandardButton press) : press_(press) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title, text;

 private:
  void Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      // Stopping at the first visible box means only one box is answered for each object.
      timer_.stop();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      icon = box->icon();
      title = box->windowTitle();
      text = box->text();
      // NoButton rejects the box, as Esc does.
      if (press_ == QMessageBox::NoButton) {
        box->reject();
      } else if (QAbstractButton* button = box->button(press_)) {
        button->click();
      } else {
        // When the asked-for button is missing, the test fails but the box is still closed so the
        // blocking call returns.
        ADD_FAILURE() << "no such button";
        box->reject();
      }
      return;
    }
  }
  QMessageBox::StandardButton press_;
  QTimer timer_;
};

TEST_F(RuntimeDialogsTest, MessageBoxStylesGiveTheirButtonsIconsAndResults) {
  using B = QMessageBox;
  struct Case {
    int style;
    B::StandardButton press;  // NoButton: closed as Esc does
    int buttons;
    B::Icon icon;
    int result;
  };
  // Both styles show one button. Closing with Esc returns 1, the same as OK, and the error style
  // adds the critical icon.
  const Case cases[] = {
      {kMessageBoxOk, B::Ok, 1, B::NoIcon, 1},
      {kMessageBoxOk, B::NoButton, 1, B::NoIcon, 1},
      {kMessageBoxIconError, B::Ok, 1, B::Critical, 1},
      {kMessageBoxIconError, B::NoButton, 1, B::Critical, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " press " << c.press);
    BoxAnswer answer(c.press);
    // The markup comes back unchanged as the box's text.
    EXPECT_EQ(ShowMessageBox("<b>不是格式</b>", c.style), c.result);
    EXPECT_EQ(answer.buttons.size(), c.buttons);
    EXPECT_EQ(answer.icon, c.icon);
    // The title is the same for both styles.
    EXPECT_EQ(answer.title, "信息：");
    EXPECT_EQ(answer.text, "<b>不是格式</b>");
  }
}

TEST_F(RuntimeDialogsTest, FileDialogTakesTitleAndFilterWithItsFirstEntrySelected) {
  detail::CommonDialogState& state = detail::FindCommonDialog(kDialogWindow, kDialog.name);
  // Entries alternate between a name and its patterns. For example, "图片|*.jpg;*.jpeg" becomes "图片
  // (*.jpg *.jpeg)": semicolons become spaces, and the trailing spaces are dropped.
  state.filter = "图片|*.jpg;*.jpeg|位图|*.bmp  ";
  state.title = "选择一张图片";
  QString title, selected;
  QStringList filters;
  FileDialogDriver driver([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    filters = dialog.nameFilters();
    selected = dialog.selectedNameFilter();
    // Rejecting makes RunFileDialog return false.
    dialog.reject();
  });
  EXPECT_FALSE(RunFileDialog(kDialog));
  EXPECT_EQ(title, "选择一张图片");
  EXPECT_EQ(filters, (QStringList{"图片 (*.jpg *.jpeg)", "位图 (*.bmp)"}));
  EXPECT_EQ(selected, "图片 (*.jpg *.jpeg)");
}

TEST_F(RuntimeDialogsTest, ConfirmedFileBecomesTheComponentsFileName) {
  const std::string path = pictures + "/chosen.jpg";
  // A real 4 x 4 JPEG, so the path to be confirmed exists.
  ASSERT_TRUE(SolidImage(4, 4, Qt::gray).save(QString::fromStdString(path), "JPG"));
  FileDialogDriver driver([&](QFileDialog& dialog) { FileDialogDriver::Confirm(dialog, path); });
  EXPECT_TRUE(RunFileDialog(kDialog));
  // The confirmed path is stored as the component's file name, byte for byte.
  EXPECT_EQ(detail::FindCommonDialog(kDialogWindow, kDialog.name).fileName.Bytes(), path);
}

}  // namespace
}  // namespace qv::test
