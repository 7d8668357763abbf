// Ctrl+S on StageWindow: the save dialog, the three types, the question before
// replacing, the failures and their messages, with the toolkit's real dialog.
#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "SaveComposedPictureAsFixture.h"
#include "compose/Handlers.h"
#include "runtime/Windows.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST_F(SaveComposedPictureAsTest, WritesTheSnapshotAsPngJpegOrBmpByNameOrChosenType) {
  // The captions are applied once, so every file written in the loop holds the same composition.
  ApplyLines("另存为", "第二行", "第三行");
  struct Case {
    const char* typed;
    int filter;  // entry selected before typing; -1 leaves PNG selected
    const char* written;
    const char* format;
  };
  const Case cases[] = {
      {"by-name.png", -1, "by-name.png", "png"},
      {"by-name.JPG", -1, "by-name.JPG", "jpeg"},
      {"by-name.jpeg", 2, "by-name.jpeg", "jpeg"},  // the name wins over the type
      {"by-name.bmp", -1, "by-name.bmp", "bmp"},
      {"bare", -1, "bare.png", "png"},
      {"bare-jpeg", 1, "bare-jpeg.jpg", "jpeg"},
      {"bare-bmp", 2, "bare-bmp.bmp", "bmp"},
      {"other.txt", 2, "other.txt", "bmp"},  // an unknown extension: the type chosen
  };
  // Each dialog overwrites this value, so the check after the loop reads the last dialog, which
  // opens after seven saves into target. That dialog must still start in Pictures or home.
  QString startedIn;
  for (const Case& c : cases) {
    const auto seen = SaveAs([&](QFileDialog& dialog) {
      startedIn = dialog.directory().absolutePath();
      if (c.filter >= 0) SelectTypeLikeAUser(dialog, c.filter);
      FileDialogDriver::Confirm(dialog, target + "/" + c.typed);
    });
    // If a message does appear, its first text is printed with the typed name.
    EXPECT_TRUE(seen.empty()) << c.typed << ": " << (seen.empty() ? "" : seen.front().text);
  }
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  EXPECT_EQ(startedIn, QDir(pictures).exists() ? pictures : QDir::homePath());
  // Neither file of "保存图片" was touched.
  EXPECT_FALSE(fs::exists(drives.Drive('D')));
  EXPECT_FALSE(fs::exists(drives.Drive('C')));

  // The plain save writes the BMP for this same composition. Its length is the 54-byte header plus
  // 584 rows of 1056 bytes, as the fixture's BmpShows lays them out.
  const std::string bmp = SavedBmp();
  ASSERT_EQ(bmp.size(), 616758u);
  // JPEG files must match the reference encoder's output at quality 90 byte for byte.
  const std::string jpeg = ReferenceJpeg(bmp, 90);
  for (const Case& c : cases) {
    const std::string file = TempDrives::ReadHostFile(target + "/" + c.written);
    EXPECT_EQ(FormatOf(file), c.format) << c.written;
    const std::string format = c.format;
    if (format == "bmp") {
      EXPECT_EQ(file, bmp) << c.written;
    } else if (format == "jpeg") {
      EXPECT_EQ(file, jpeg) << c.written;
    } else {
      // PNG is compared after both images are decoded to RGB32, so only the pixels must agree, not
      // the encoded bytes.
      EXPECT_EQ(Pixels(file), Pixels(bmp)) << c.written;
    }
  }
  // One file per case, and nothing else, must be in the folder.
  EXPECT_EQ(FilesIn(target).size(), std::size(cases)) << ::testing::PrintToString(FilesIn(target));
}

TEST_F(SaveComposedPictureAsTest, CancelWritesNothingAndSaysNothing) {
  const auto seen = SaveAs(FileDialogDriver::Cancel);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(FilesIn(target).empty());
  EXPECT_FALSE(fs::exists(drives.Drive('D')));
}

TEST_F(SaveComposedPictureAsTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  const std::string path = target + "/earlier.png";
  // The second time the name is typed bare: the question is about the name
  // with its extension added.
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    TempDrives::WriteHostFile(path, "earlier");
    const auto seen = SaveAs(
        [&](QFileDialog& dialog) {
          FileDialogDriver::Confirm(dialog, answer == QMessageBox::No ? path : target + "/earlier");
          // Answered No, the dialog stays up for another name.
          if (dialog.isVisible()) FileDialogDriver::Cancel(dialog);
        },
        [answer](QMessageBox& question) { question.button(answer)->click(); });
    // Exactly one message: the dialog's own question. The save itself asks nothing more.
    ASSERT_EQ(seen.size(), 1u) << "the dialog's own question";
    EXPECT_NE(seen.front().text.find("earlier.png"), std::string::npos) << seen.front().text;
    const std::string after = TempDrives::ReadHostFile(path);
    if (answer == QMessageBox::No) {
      EXPECT_EQ(after, "earlier");
    } else {
      // Bytes 1 to 3 of a PNG signature are the letters "PNG", so this shows the old text was
      // replaced by a PNG.
      EXPECT_EQ(after.substr(1, 3), "PNG");
    }
  }
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{"earlier.png"});
}

TEST_F(SaveComposedPictureAsTest, AFailedWriteSaysWhyAndLeavesNoFile) {
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // the path to confirm
    bool folderInTheWay;                   // made after the dialog accepted the name
    const char* reason;
  };
  const Case cases[] = {
      {"folder in the way", [this] { return target + "/taken.png"; }, true, "同名的文件夹已存在"},
      {"missing folder", [this] { return target + "/missing/new.png"; }, false,
       "找不到文件夹或驱动器"},
  };
  for (const Case& c : cases) {
    const std::string path = c.prepare();
    const auto seen = SaveAs([&](QFileDialog& dialog) {
      FileDialogDriver::Confirm(dialog, path);
      // The folder is created after the dialog accepts the name, so the dialog sees a free name
      // and only the write meets the folder.
      if (c.folderInTheWay) fs::create_directory(path);
    });
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen.front().text, "无法写入 " + path + "：" + c.reason);
    EXPECT_EQ(seen.front().icon, QMessageBox::Critical);
  }
  // The missing-folder case leaves nothing behind, so the only entry is the folder made by the
  // first case.
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{"taken.png"});
  EXPECT_TRUE(fs::is_directory(target + "/taken.png"));
}

TEST_F(SaveComposedPictureAsTest, NothingToCaptureSaysSoWithoutADialog) {
  QWidget* box = PictureBoxWidget();
  const QSize size = box->size();
  box->resize(0, 0);  // nothing left to capture
  MessageCatcher catcher;
  FileDialogDriver driver(FileDialogDriver::Cancel);
  PressOnStage(Qt::CTRL | Qt::Key_S);
  Settle();
  // The size is restored before any ASSERT can end the test early.
  box->resize(size);
  // With nothing to capture, the message comes before any dialog is shown.
  EXPECT_EQ(driver.dialogsSeen, 0);
  ASSERT_EQ(catcher.seen.size(), 1u);
  EXPECT_EQ(catcher.seen.front().text, "无法截取图片区域，没有保存任何文件");
  EXPECT_TRUE(FilesIn(target).empty());
}

TEST_F(SaveComposedPictureAsTest, ClosingFromTheToolbarWhileTheDialogIsUpEndsQuietly) {
  MessageCatcher catcher;
  FileDialogDriver driver([&](QFileDialog& dialog) {
    // The toolbar stays usable: its lines apply, then its "关闭" ends it all.
    ApplyLines("对话框开着", "", "");
    EXPECT_EQ(GetLabelCaption(stage::Caption1), "对话框开着");
    EXPECT_TRUE(dialog.isVisible());
    // The toolbar's close button is clicked while the save dialog is still visible.
    ClickLikeAUser(Widget(toolbar::CloseButton));
  });
  PressOnStage(Qt::CTRL | Qt::Key_S);
  Settle();
  EXPECT_EQ(driver.dialogsSeen, 1);
  EXPECT_FALSE(IsWindowLoaded(StageWindow));
  EXPECT_FALSE(IsWindowLoaded(ToolbarWindow));
  EXPECT_TRUE(catcher.seen.empty());
  // Closing ends everything without writing a file or showing a message.
  EXPECT_TRUE(FilesIn(target).empty());
}

}  // namespace
}  // namespace qv::test
