// StageWindow takes pictures by drop and Ctrl+V and gives what a save would
// write by Ctrl+C, through the real windows and the toolkit's clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>

#include "StageFixture.h"
#include "compose/Handlers.h"
#include "runtime/Controls.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::test {
namespace {

class TransferPictureTest : public StageFixture {
 protected:
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    StageFixture::TearDown();
  }
  // A real drop of the file onto the picture area.
  static bool DropFile(const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QWidget* over = PictureBoxWidget();
    const QPoint at = over->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &drop);
    return enter.isAccepted() && drop.isAccepted();
  }
  // Saves, answering the message; the BMP it wrote.
  std::string SavedBmp() {
    MessageCatcher catcher;
    SaveComposedPicture();
    EXPECT_EQ(catcher.seen.size(), 1u);
    return TempDrives::ReadHostFile(drives.Host('D', "1.bmp"));
  }
};

TEST_F(TransferPictureTest, ADroppedOrPastedFileIsShownAsIfChosenInTheOpenDialog) {
  ApplyLines("一", "二", "三");
  struct Way {
    const char* name;
    QColor colour;
    std::function<void(const std::string&)> handOver;
  };
  const Way ways[] = {
      {"dropped", QColor(0, 170, 0), [](const std::string& path) { ASSERT_TRUE(DropFile(path)); }},
      // A file copied in a file manager.
      {"pasted", QColor(170, 0, 170),
       [](const std::string& path) {
         auto* data = new QMimeData;
         data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
         QGuiApplication::clipboard()->setMimeData(data);
         PressOnStage(Qt::CTRL | Qt::Key_V);
       }},
  };
  for (const Way& way : ways) {
    const std::string path =
        WritePicture(std::string(way.name) + ".jpg", SolidImage(300, 200, way.colour), "JPG");
    way.handOver(path);
    const std::string file = TempDrives::ReadHostFile(path);
    EXPECT_EQ(GetPicture(stage::PictureBox), ByteBuffer(file.begin(), file.end())) << way.name;
    EXPECT_EQ(GetDialogFileName(stage::OpenDialog), path);
    const QColor& c = way.colour;
    EXPECT_TRUE(NearColour(CentrePixel(), c.red(), c.green(), c.blue(), 12)) << way.name;
    EXPECT_EQ(GetLabelCaption(stage::Caption2), "二");

    // The next open dialog starts from that file.
    QString selected;
    FileDialogDriver driver([&](QFileDialog& dialog) {
      selected = dialog.selectedFiles().value(0);
      FileDialogDriver::Cancel(dialog);
    });
    OpenPicture();
    EXPECT_EQ(selected.toStdString(), path) << way.name;
  }
}

TEST_F(TransferPictureTest, CtrlVShowsTheClipboardPictureAndTheSaveWritesIt) {
  QGuiApplication::clipboard()->setImage(SolidImage(50, 80, QColor(200, 30, 40)));
  PressOnStage(Qt::CTRL | Qt::Key_V);
  const ByteBuffer held = GetPicture(stage::PictureBox);
  ASSERT_GE(held.size(), 54u);
  EXPECT_EQ(std::string(held.begin(), held.begin() + 2), "BM");
  EXPECT_TRUE(NearColour(CentrePixel(), 200, 30, 40, 2));
  const std::string bmp = SavedBmp();
  const QImage saved = QImage::fromData(QByteArray::fromStdString(bmp), "BMP");
  EXPECT_TRUE(NearColour(saved.pixel(176, 100), 200, 30, 40, 2));
}

TEST_F(TransferPictureTest, CtrlCGivesExactlyTheBmpASaveWritesWithoutWritingOrAsking) {
  ApplyLines("复制", "", "");
  {
    MessageCatcher catcher;
    PressOnStage(Qt::CTRL | Qt::Key_C);
    Settle();
    EXPECT_TRUE(catcher.seen.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(drives.Host('D', "1.bmp")));
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  const QByteArray bmp = copied->data("image/bmp");
  const QImage png = QImage::fromData(copied->data("image/png"), "PNG");
  const std::string saved = SavedBmp();
  EXPECT_EQ(bmp.toStdString(), saved);
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
            QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace qv::test
