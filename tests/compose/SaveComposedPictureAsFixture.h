#pragma once
// The fixture of the Ctrl+S suites: the save dialog driven as a user drives
// it, the messages answered, the files found in the chosen folder.
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "compose/Handlers.h"

namespace qv::test {

class SaveComposedPictureAsTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    target = drives.Root() + "/chosen";
    std::filesystem::create_directories(target);
  }

  // Presses Ctrl+S; `inDialog` acts on the dialog when it shows. The messages
  // shown meanwhile, each answered with its first button unless answered.
  std::vector<MessageCatcher::Seen> SaveAs(std::function<void(QFileDialog&)> inDialog,
                                           std::function<void(QMessageBox&)> onMessage = {}) {
    MessageCatcher catcher;
    catcher.whileShown = std::move(onMessage);
    FileDialogDriver driver(std::move(inDialog));
    PressOnStage(Qt::CTRL | Qt::Key_S);
    Settle();
    EXPECT_EQ(driver.dialogsSeen, 1);
    return catcher.seen;
  }
  // Saves as the path, selecting the filter entry first when one is given.
  std::vector<MessageCatcher::Seen> SaveAsPath(const std::string& path, int filter = -1) {
    return SaveAs([path, filter](QFileDialog& dialog) {
      if (filter >= 0) SelectTypeLikeAUser(dialog, filter);
      FileDialogDriver::Confirm(dialog, path);
    });
  }
  static void SelectTypeLikeAUser(QFileDialog& dialog, int index) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // Arrow keys on the closed list choose as a click on an entry does.
    while (types->currentIndex() < index) QTest::keyClick(types, Qt::Key_Down);
  }
  // What "保存图片" writes for the same composition.
  std::string SavedBmp() {
    MessageCatcher catcher;
    SaveComposedPicture();
    return TempDrives::ReadHostFile(drives.Host('D', "1.bmp"));
  }
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string FormatOf(const std::string& file) {
    QByteArray bytes = QByteArray::fromStdString(file);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer).toStdString();
  }
  static QImage Pixels(const std::string& file) {
    return QImage::fromData(QByteArray::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
  }

  std::string target;  // a folder for the files saved
};

}  // namespace qv::test
