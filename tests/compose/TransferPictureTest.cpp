// StageWindow takes pictures by drop and Ctrl+V and gives what a save would
// write by Ctrl+C, through the real windows and the toolkit's clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QImageWriter>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "HostFileNames.h"
#include "StageFixture.h"
#include "compose/Handlers.h"
#include "runtime/Accessibility.h"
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
  // A real drop of the file, named as Qt names it, onto the picture area.
  static bool DropFile(const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    return Drop(data);
  }
  // A drop or a file manager's copy of a file named by its bytes: the
  // text/uri-list with every byte outside the unreserved ones escaped.
  static QMimeData* FileList(const std::string& path) {
    auto* data = new QMimeData;
    data->setData("text/uri-list",
                  QByteArray::fromStdString(FileUrlStart(path)) +
                      QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
    return data;
  }
  // A real drop of the data onto the picture area.
  static bool Drop(QMimeData& data) {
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
    EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path);
    EXPECT_EQ(GetPictureName(stage::PictureBox), std::string(way.name) + ".jpg");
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

// A dropped or pasted file is read at exactly the name it was handed over by
// (see TrickyFileNames), and a file the drive map would reach in its place is
// never read.
TEST_F(TransferPictureTest, AFileIsReadAtExactlyTheNameItWasHandedOverBy) {
  const std::string chosen = GreenJpegBesideDecoys();
  for (const bool pasted : {false, true}) {
    for (const TrickyName& c : TrickyFileNames()) {
      SCOPED_TRACE(c.name + (pasted ? " pasted" : " dropped"));
      SetPicture(stage::PictureBox, ByteView{});
      const std::string path = pictures + "/" + c.name;
      TempDrives::WriteHostFile(path, chosen);
      if (pasted) {
        QGuiApplication::clipboard()->setMimeData(FileList(path));
        PressOnStage(Qt::CTRL | Qt::Key_V);
      } else {
        std::unique_ptr<QMimeData> data(FileList(path));
        ASSERT_TRUE(Drop(*data));
      }
      EXPECT_EQ(GetPicture(stage::PictureBox), ByteBuffer(chosen.begin(), chosen.end()));
      EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path);
      EXPECT_EQ(GetPictureName(stage::PictureBox), c.shown);
    }
  }
}

TEST_F(TransferPictureTest, CtrlVShowsTheClipboardPictureAndTheSaveWritesIt) {
  QGuiApplication::clipboard()->setImage(SolidImage(50, 80, QColor(200, 30, 40)));
  PressOnStage(Qt::CTRL | Qt::Key_V);
  const ByteBuffer held = GetPicture(stage::PictureBox);
  ASSERT_GE(held.size(), 54u);
  EXPECT_EQ(std::string(held.begin(), held.begin() + 2), "BM");
  EXPECT_TRUE(NearColour(CentrePixel(), 200, 30, 40, 2));
  EXPECT_EQ(GetPictureName(stage::PictureBox), "粘贴的图片");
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

// PNG, WebP and TIFF are no formats of the picture box: dropped or pasted as
// files they are shown as pasted image data is, transparent parts over the
// box's grey, and the next open dialog starts from them.
TEST_F(TransferPictureTest, PictureFilesTheBoxDoesNotReadAreShownLikePastedData) {
  ApplyLines("任何图片", "", "");
  // Left half transparent, right half opaque blue.
  QImage picture(200, 100, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) picture.setPixel(x, y, qRgba(20, 40, 220, 255));
  struct Case {
    const char* name;
    const char* format;
    bool byPaste;
  };
  for (const Case& c : {Case{"alpha.png", "PNG", false}, Case{"lossless.webp", "WEBP", true},
                        Case{"picture.tif", "TIFF", false}}) {
    // Made with the toolkit's writers: those of this build (Windows' has no
    // WebP or TIFF plug-in, so no WebP file is shown there either).
    if (!QImageWriter::supportedImageFormats().contains(QByteArray(c.format).toLower())) continue;
    SetPicture(stage::PictureBox, ByteView{});
    const std::string path = WritePicture(c.name, picture, c.format, 100);
    if (c.byPaste) {
      auto* data = new QMimeData;
      data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
      QGuiApplication::clipboard()->setMimeData(data);
      PressOnStage(Qt::CTRL | Qt::Key_V);
    } else {
      ASSERT_TRUE(DropFile(path)) << c.name;
    }
    const ByteBuffer held = GetPicture(stage::PictureBox);
    ASSERT_GE(held.size(), 54u) << c.name;
    EXPECT_EQ(std::string(held.begin(), held.begin() + 2), "BM") << c.name;
    EXPECT_EQ(held[28], 24) << c.name;
    const QImage shown = GrabPictureBox();
    const int y = shown.height() / 2;
    EXPECT_TRUE(NearColour(shown.pixel(shown.width() / 4, y), 142, 142, 142, 2)) << c.name;
    EXPECT_TRUE(NearColour(shown.pixel(shown.width() * 3 / 4, y), 20, 40, 220, 2)) << c.name;
    EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path) << c.name;
    EXPECT_EQ(GetLabelCaption(stage::Caption1), "任何图片");
  }
}

// A file nothing reads, dropped or pasted, changes nothing: not the picture,
// not where the open dialog starts.
TEST_F(TransferPictureTest, AFileNothingReadsLeavesThePictureAsItWas) {
  const std::string shown = WritePicture("shown.jpg", SolidImage(30, 20, QColor(0, 170, 0)), "JPG");
  ASSERT_TRUE(DropFile(shown));
  const ByteBuffer before = GetPicture(stage::PictureBox);
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::red);
  const std::string png = WritePicture("whole.png", small, "PNG");
  const std::string jpeg = WritePicture("whole.jpg", SolidImage(64, 64, Qt::blue), "JPG");
  const std::string pngBytes = TempDrives::ReadHostFile(png);
  const std::string jpegBytes = TempDrives::ReadHostFile(jpeg);
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"cut.png", pngBytes.substr(0, pngBytes.size() / 2)},
      {"cut.jpg", jpegBytes.substr(0, 20)},  // headers cut before the frame
      {"notes.png", "just some text, no picture"},
      {"empty.webp", ""},
  };
  for (const Case& c : cases) {
    const std::string path = pictures + "/" + c.name;
    TempDrives::WriteHostFile(path, c.content);
    ASSERT_TRUE(DropFile(path)) << c.name;
    EXPECT_EQ(GetPicture(stage::PictureBox), before) << c.name;
    EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), shown) << c.name;
  }
  EXPECT_TRUE(NearColour(CentrePixel(), 0, 170, 0, 12));
}

}  // namespace
}  // namespace qv::test
