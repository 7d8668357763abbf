// "打开图片": the real file dialog driven as a user would, and what the
// picture area shows afterwards.
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <filesystem>

#include "HostFileNames.h"
#include "StageFixture.h"
#include "compose/Handlers.h"
#include "compose/StagePicture.h"
#include "runtime/Accessibility.h"
#include "runtime/Controls.h"
#include "runtime/Windows.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class OpenPictureTest : public StageFixture {
 protected:
  // Runs OpenPicture once, confirming `path` in the dialog.
  void OpenConfirming(const std::string& path) {
    FileDialogDriver driver([&](QFileDialog& dialog) { FileDialogDriver::Confirm(dialog, path); });
    OpenPicture();
    EXPECT_EQ(driver.dialogsSeen, 1);
  }
  void OpenCancelling() {
    FileDialogDriver driver(FileDialogDriver::Cancel);
    OpenPicture();
    EXPECT_EQ(driver.dialogsSeen, 1);
  }
  // A point of the picture area at fractions of the picture box's size.
  static QRgb PixelAt(double fx, double fy) {
    const QImage image = GrabPictureBox();
    return image.pixel(int(image.width() * fx), int(image.height() * fy));
  }
  std::string TwoColourJpeg(const std::string& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    for (int y = height / 2; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(0, 0, 200));
    }
    return WritePicture(name, image, "JPG", 95);
  }
  static ByteBuffer FileBytes(const std::string& path) {
    const std::string text = TempDrives::ReadHostFile(path);
    return ByteBuffer(text.begin(), text.end());
  }
};

// A 1000 x 500 picture has twice the width it has in height. The green top half and the blue
// bottom half are each checked at both ends, 10% and 90% across, so the picture has to reach the
// area's left and right edges as well as its top and bottom.
TEST_F(OpenPictureTest, ConfirmedJpegIsStretchedOverTheWholeAreaUnderTheCaptions) {
  // The captions are applied before the picture is opened, so the grey count at the end shows that
  // loading a picture does not cover them.
  ApplyLines("第一句", "第二句", "第三句");
  const std::string path = TwoColourJpeg("wide.jpg", 1000, 500);
  QStringList filters;
  bool native = true;
  // The dialog exists only while this callback runs, so its filters and options are copied out
  // here and checked after OpenPicture returns.
  FileDialogDriver driver([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    // The dialog's parent must be the window that holds the picture box.
    EXPECT_EQ(dialog.parentWidget(), Widget(stage::PictureBox)->window());
    FileDialogDriver::Confirm(dialog, path);
  });
  OpenPicture();
  ASSERT_EQ(driver.dialogsSeen, 1);
  EXPECT_EQ(filters, QStringList{"*.jpg (*.jpg)"});
  EXPECT_FALSE(native);
  // The dialog's file name keeps the exact bytes of the path, the picture holds the file's bytes
  // unchanged, and the name shown is only the last part of the path.
  EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path);
  EXPECT_EQ(GetPicture(stage::PictureBox), FileBytes(path));
  EXPECT_EQ(GetPictureName(stage::PictureBox), "wide.jpg");

  // Top half green, bottom half blue, edge to edge of the area.
  EXPECT_TRUE(NearColour(PixelAt(0.1, 0.2), 0, 160, 0, 24));
  EXPECT_TRUE(NearColour(PixelAt(0.9, 0.2), 0, 160, 0, 24));
  EXPECT_TRUE(NearColour(PixelAt(0.1, 0.8), 0, 0, 200, 24));
  EXPECT_TRUE(NearColour(PixelAt(0.9, 0.8), 0, 0, 200, 24));
  EXPECT_EQ(GetLabelCaption(stage::Caption1), "第一句");
  const QImage image = GrabPictureBox();
  int grey = 0;
  const QRect caption = CaptionRect(1);
  // This counts pixels within tolerance 6 of RGB 205, 205, 205 inside caption 1's rectangle; more
  // than 20 means the caption text is still drawn over the new picture.
  for (int x = caption.left(); x <= caption.right(); ++x) {
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
      if (NearColour(image.pixel(x, y), 205, 205, 205, 6)) ++grey;
    }
  }
  EXPECT_GT(grey, 20);
}

TEST_F(OpenPictureTest, CancelLeavesThePictureAsItWas) {
  // The built-in picture's pixels and bytes are taken before any dialog has run.
  const QImage builtIn = GrabPictureBox();
  const ByteBuffer builtInBytes = GetPicture(stage::PictureBox);
  OpenCancelling();
  EXPECT_EQ(GrabPictureBox(), builtIn);
  EXPECT_EQ(GetPicture(stage::PictureBox), builtInBytes);
  EXPECT_EQ(GetPictureName(stage::PictureBox), "内置图片");
  // No choice has been confirmed yet, so the dialog's file name starts empty.
  EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), "");

  // After a confirmed choice, a cancel neither reloads nor clears it, even
  // when the file changed on disk meanwhile.
  const std::string path = WritePicture("red.jpg", SolidImage(64, 64, QColor(200, 20, 20)), "JPG");
  OpenConfirming(path);
  const QImage red = GrabPictureBox();
  // The same file is written again in blue. A cancel that reloaded the file would show blue
  // instead of the red grabbed above.
  WritePicture("red.jpg", SolidImage(64, 64, QColor(20, 20, 200)), "JPG");
  OpenCancelling();
  EXPECT_EQ(GrabPictureBox(), red);
  EXPECT_EQ(GetPictureName(stage::PictureBox), "red.jpg");
  // A cancel keeps the last confirmed path rather than clearing it.
  EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path);
}

// The chosen file is the file read, whatever its name holds; a file that the
// drive map would reach in its place ("a/b.jpg" for "a\\b.jpg", drive C's
// "1.jpg" for "c:\\1.jpg") is never read.
TEST_F(OpenPictureTest, TheChosenFileIsReadAtExactlyThePathTheDialogGave) {
  const std::string chosen = GreenJpegBesideDecoys();
  for (const auto& [name, shown] : TrickyFileNames()) {
    if (name != shown) continue;  // a name the dialog shows otherwise is not typed into it
    // The picture is emptied on each pass, so a picture left over from an earlier name cannot
    // satisfy the byte comparison.
    SetPicture(stage::PictureBox, ByteView{});
    const std::string path = pictures + "/" + name;
    // Every tricky name gets the same green content, so any file other than this one would fail
    // the byte and colour checks.
    TempDrives::WriteHostFile(path, chosen);
    OpenConfirming(path);
    EXPECT_EQ(GetPicture(stage::PictureBox), ByteBuffer(chosen.begin(), chosen.end())) << name;
    EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path) << name;
    EXPECT_EQ(GetPictureName(stage::PictureBox), name);
    EXPECT_TRUE(NearColour(PixelAt(0.5, 0.5), 0, 170, 0, 16)) << name;
  }
}

TEST(PictureFileName, IsTheLastPartOfAHostPathShownAsText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/home/a/猫.jpg", "猫.jpg"},
      // A backslash is part of a name, not a separator.
      {"/home/a/d:\\pics\\1.jpg", "d:\\pics\\1.jpg"},
      {"1.jpg", "1.jpg"},
      {"/home/a/", ""},
      {"", ""},
      // What cannot be shown as it is stands as U+FFFD.
      {"/x/line\nbreak.jpg", "line\uFFFDbreak.jpg"},
      {"/x/\xff\xfe.jpg", "\uFFFD\uFFFD.jpg"}};
  // For example, "/home/a/" ends in a separator, so its last part and its shown name are both
  // empty.
  for (auto [path, name] : cases) {
    const HostPath host{std::string(path)};
    EXPECT_EQ(HostPath::ShownText(host.FileName()), name) << path;
  }
}

TEST_F(OpenPictureTest, ConfirmedFileThatCannotBeShownClearsThePicture) {
  QImage pngImage = SolidImage(32, 32, QColor(10, 200, 10));
  const std::string good = WritePicture("good.jpg", SolidImage(64, 64, QColor(200, 20, 20)), "JPG");
  struct Case {
    const char* name;
    std::string content;
  };
  // These are real PNG bytes that will be stored under a .jpg name.
  const std::string png = TempDrives::ReadHostFile(WritePicture("real.png", pngImage, "PNG"));
  const Case cases[] = {
      {"empty.jpg", ""},
      {"tiny.jpg", std::string("\xFF\xD8\xFF\xE0\x00", 5)},
      {"png-named.jpg", png},
      {"broken.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 broken beyond repair", 32)},
  };
  // This holds one host path per case, each written with that case's content.
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    paths.push_back(pictures + "/" + c.name);
    TempDrives::WriteHostFile(paths.back(), c.content);
  }
  // A name that exists but cannot be read as a file, where there is one.
  if (MakeNameThatIsNoFile(pictures + "/pipe.jpg")) paths.push_back(pictures + "/pipe.jpg");

  // A caption is set before the loop so the checks below can show that clearing the picture leaves
  // the captions alone.
  ApplyLines("字幕", "", "");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // The good red picture is loaded first on every pass, so the grey after the bad file proves it
    // was cleared. The ASSERT stops the test if the good load itself failed.
    OpenConfirming(good);
    ASSERT_TRUE(NearColour(CentrePixel(), 200, 20, 20, 24));
    OpenConfirming(path);
    // Tolerance 0: the cleared area must be exactly this grey.
    EXPECT_TRUE(NearColour(CentrePixel(), 142, 142, 142, 0));
    // The dialog's file name still becomes the path, even though the file could not be shown.
    EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), path);
    EXPECT_EQ(GetLabelCaption(stage::Caption1), "字幕");
  }
}

TEST_F(OpenPictureTest, BmpAndGreyJpegAreShown) {
  OpenConfirming(WritePicture("typed.bmp", SolidImage(40, 30, QColor(220, 40, 40)), "BMP"));
  // BMP gets a tolerance of 2 while the greyscale JPEG gets 4; the JPEG's centre pixel is printed
  // in hex if the check fails.
  EXPECT_TRUE(NearColour(CentrePixel(), 220, 40, 40, 2));

  QImage grey(50, 50, QImage::Format_Grayscale8);
  grey.fill(90);
  OpenConfirming(WritePicture("grey.jpg", grey, "JPG"));
  EXPECT_TRUE(NearColour(CentrePixel(), 90, 90, 90, 4)) << std::hex << CentrePixel();
}

TEST_F(OpenPictureTest, DialogOpensWithThePreviousChoice) {
  const std::string path = WritePicture("first.jpg", SolidImage(8, 8, Qt::white), "JPG");
  OpenConfirming(path);
  QStringList offered;
  FileDialogDriver driver([&](QFileDialog& dialog) {
    // The callback reads the preselected file and then rejects the dialog, so this second run
    // loads nothing.
    offered = dialog.selectedFiles();
    dialog.reject();
  });
  OpenPicture();
  EXPECT_EQ(offered, QStringList{QString::fromStdString(path)});
}

TEST_F(OpenPictureTest, PathTooLongForTheBufferCountsAsCancel) {
  std::string folder = pictures;
  while (folder.size() < 270) folder += "/abcdefghijklmnopqrstuvwxyz0123456789";
  fs::create_directories(folder);
  const QImage before = GrabPictureBox();
  const std::string path = folder + "/long.jpg";
  // The file is saved directly through Qt into the long folder, with no WritePicture call.
  ASSERT_TRUE(SolidImage(8, 8, Qt::red).save(QString::fromStdString(path), "JPG"));
  OpenConfirming(path);
  // Counting as a cancel means both checks hold: the picture is unchanged and the dialog's file
  // name stays empty.
  EXPECT_EQ(GrabPictureBox(), before);
  EXPECT_EQ(GetDialogFileName(stage::OpenDialog).Bytes(), "");
}

TEST_F(OpenPictureTest, ToolbarWorksAndStageIsBlockedWhileTheDialogIsOpen) {
  QWidget* openButton = Widget(stage::OpenButton);
  // The open button holds focus before the dialog opens, so the last check can see that focus
  // comes back to it.
  openButton->window()->activateWindow();
  openButton->setFocus();
  MessageCatcher catcher;
  FileDialogDriver driver([&](QFileDialog& dialog) {
    SetEditText(toolbar::LineEdit1, "对话框打开时输入");
    ClickLikeAUser(Widget(toolbar::ApplyButton));
    EXPECT_EQ(GetLabelCaption(stage::Caption1), "对话框打开时输入");
    ClickLikeAUser(Widget(stage::SaveButton));  // "保存图片" must not react
    // No message appears while the dialog is up, which means the save did not run.
    EXPECT_TRUE(catcher.seen.empty());
    dialog.reject();
  });
  OpenPicture();
  EXPECT_EQ(driver.dialogsSeen, 1);
  EXPECT_TRUE(catcher.seen.empty());
  // No 1.bmp on drive D confirms the save did not run later either.
  EXPECT_FALSE(fs::exists(drives.Host('D', "1.bmp")));
  EXPECT_EQ(openButton->window()->focusWidget(), openButton);
}

TEST_F(OpenPictureTest, ClosingFromTheToolbarWhileTheDialogIsOpenEndsQuietly) {
  MessageCatcher catcher;
  // QPointer turns null when the dialog is deleted, so the later checks never read a destroyed
  // dialog.
  QPointer<QFileDialog> seenDialog;
  // The callback captures `self` by reference, so it reads the address assigned once `driver`
  // exists.
  FileDialogDriver* self = nullptr;
  FileDialogDriver driver([&](QFileDialog& dialog) {
    seenDialog = &dialog;
    ClickLikeAUser(Widget(toolbar::CloseButton));  // "关闭"
    // The dialog must go with the window; a dialog still up later fails the test.
    RunSoon(self, 3000, [seenDialog] {
      if (seenDialog && seenDialog->isVisible()) {
        ADD_FAILURE() << "the dialog outlived its window";
        seenDialog->reject();
      }
    });
  });
  self = &driver;
  // The button is clicked rather than OpenPicture being called, so the close arrives while the
  // button's handler is still running.
  ClickLikeAUser(Widget(stage::OpenButton));  // "打开图片", as a user presses it
  Settle();
  EXPECT_EQ(driver.dialogsSeen, 1);
  EXPECT_FALSE(IsWindowLoaded(StageWindow));
  EXPECT_FALSE(IsWindowLoaded(ToolbarWindow));
  // Either the dialog was destroyed or it is no longer visible.
  EXPECT_TRUE(seenDialog.isNull() || !seenDialog->isVisible());
  EXPECT_TRUE(catcher.seen.empty());
}

}  // namespace
}  // namespace qv::test
