// "保存图片": both files, the message, every failure and the nested uses of
// the pause.
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "RuntimeTestSupport.h"
#include "SaveComposedPictureFixture.h"
#include "compose/Handlers.h"
#include "runtime/Files.h"
#include "runtime/Windows.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The picture box is grabbed before the save so that the BMP is compared with what was on screen
// when saving began; the callback checks the message box as it is shown: no parent, application
// modal, one button.
TEST_F(SaveComposedPictureTest, WritesTheAreaAsShownAndItsJpeg) {
  ApplyLines("第一句台词", "第二句台词", "第三句台词");
  const QImage shown = GrabPictureBox();
  const auto seen = Save([](QMessageBox& box) {
    EXPECT_EQ(box.parentWidget(), nullptr);
    EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box.buttons().size(), 1);
  });
  // Exactly one message is expected, with the saved text, this title, no icon and the runtime's
  // object name.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, kSaved);
  EXPECT_EQ(seen[0].title, "信息：");
  EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen[0].objectName, "qv_message_box");

  const std::string bmp = Bmp();
  // The BMP's length is fixed at kBmpLength, whatever the lines say.
  ASSERT_EQ(bmp.size(), kBmpLength);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_TRUE(BmpShows(bmp, shown));
  const std::string jpeg = Jpeg();
  ASSERT_FALSE(jpeg.empty());
  // The JPEG must match, byte for byte, the reference encoder's output for the BMP that is now on
  // drive D.
  EXPECT_EQ(jpeg, ReferenceJpeg(bmp));

  // A second save replaces both without a question.
  ApplyLines("", "", "");
  // Empty lines give a different picture, so a changed BMP shows that the second save overwrote
  // the first.
  EXPECT_EQ(SaveMessage(), kSaved);
  EXPECT_NE(Bmp(), bmp);
  // This compares against a fresh grab, because the captions have changed since the first one.
  EXPECT_TRUE(BmpShows(Bmp(), GrabPictureBox()));
  EXPECT_EQ(Jpeg(), ReferenceJpeg(Bmp()));
}

TEST_F(SaveComposedPictureTest, MissingDriveDWritesNothingAndSaysSo) {
  drives.BlockDrive('D');
  // An earlier JPEG is planted so the test can show that a missing drive D leaves it in place
  // rather than removing it.
  TempDrives::WriteHostFile(JpegPath(), "earlier jpeg");
  EXPECT_EQ(SaveMessage(),
            "无法写入 d:\\1.bmp：找不到驱动器 D:\n无法写入 c:\\1.jpg：找不到源文件 d:\\1.bmp");
  EXPECT_EQ(Jpeg(), "earlier jpeg");
}

// There are two protections, the runtime's read-only attribute and the host file's permissions;
// each pass deletes the BMP and saves once, so every protection starts from an earlier BMP of its
// own.
TEST_F(SaveComposedPictureTest, ReadOnlyEarlierBmpStaysAndFeedsTheJpeg) {
  const std::function<void(const std::string&)> protections[] = {
      [](const std::string&) { ASSERT_TRUE(SetFileAttributeFlags("d:\\1.bmp", test::kAttrReadOnly)); },
      [](const std::string& host) { fs::permissions(host, fs::perms::owner_read); },
  };
  for (const auto& protect : protections) {
    fs::remove(BmpPath());
    ApplyLines("先前的一次", "", "");
    ASSERT_EQ(SaveMessage(), kSaved);
    const std::string earlier = Bmp();
    protect(BmpPath());
    ApplyLines("这一次", "", "");
    // The message reports the BMP failure, then says the JPEG was still made, from the BMP that
    // stayed.
    EXPECT_EQ(SaveMessage(),
              "无法写入 d:\\1.bmp：文件是只读的\nc:\\1.jpg 是由先前保存的 d:\\1.bmp 生成的");
    EXPECT_EQ(Bmp(), earlier);
    EXPECT_EQ(Jpeg(), ReferenceJpeg(earlier));
    // Both protections are lifted so the next pass, and the fixture's cleanup, find a writable
    // file.
    fs::permissions(BmpPath(), fs::perms::owner_all);
    SetFileAttributeFlags("d:\\1.bmp", 0);
  }
}

TEST_F(SaveComposedPictureTest, UnwritableJpegTargetKeepsTheNewBmp) {
  drives.BlockDrive('C');
  EXPECT_EQ(SaveMessage(), "无法写入 c:\\1.jpg：无法创建文件");
  // With drive C blocked, the BMP is still written and shows the current picture.
  EXPECT_TRUE(BmpShows(Bmp(), GrabPictureBox()));
}

TEST_F(SaveComposedPictureTest, ReadOnlyEarlierJpegStays) {
  TempDrives::WriteHostFile(JpegPath(), "earlier jpeg");
  ASSERT_TRUE(SetFileAttributeFlags("c:\\1.jpg", test::kAttrReadOnly));
  EXPECT_EQ(SaveMessage(), "无法写入 c:\\1.jpg：无法创建文件");
  EXPECT_EQ(Jpeg(), "earlier jpeg");
  // A read-only earlier JPEG does not stop the BMP: it is still written at full length.
  EXPECT_EQ(Bmp().size(), kBmpLength);
}

// A first save leaves files behind, so the test can show that a failed capture touches neither of
// them.
TEST_F(SaveComposedPictureTest, EmptySnapshotKeepsTheEarlierFilesAndSaysSo) {
  ASSERT_EQ(SaveMessage(), kSaved);
  const std::string bmp = Bmp(), jpeg = Jpeg();
  QWidget* box = PictureBoxWidget();
  const QSize size = box->size();
  box->resize(0, 0);  // nothing left to capture
  EXPECT_EQ(SaveMessage(), "无法截取图片区域，没有保存任何文件");
  // The size is restored before the checks so the fixture ends with a usable picture box.
  box->resize(size);
  EXPECT_EQ(Bmp(), bmp);
  EXPECT_EQ(Jpeg(), jpeg);
}

TEST_F(SaveComposedPictureTest, SecondSaveDuringThePauseRunsCompletelyInside) {
  ApplyLines("外层", "", "");
  MessageCatcher catcher;
  QObject context;
  // Fifty milliseconds after the outer save starts, it is paused in its message, and the inner
  // click then runs its whole save inside that pause.
  RunSoon(&context, 50, [&] {
    ApplyLines("内层", "", "");
    ClickLikeAUser(Widget(stage::SaveButton));  // "保存图片" again
  });
  SaveComposedPicture();
  // The catcher records both messages, the outer one and the inner one, and both report success.
  ASSERT_EQ(catcher.seen.size(), 2u);
  EXPECT_EQ(catcher.seen[0].text, kSaved);
  EXPECT_EQ(catcher.seen[1].text, kSaved);
  // The inner save came last, so the files hold its lines.
  EXPECT_TRUE(BmpShows(Bmp(), GrabPictureBox()));
  EXPECT_EQ(Jpeg(), ReferenceJpeg(Bmp()));
}

TEST_F(SaveComposedPictureTest, LinesChangedDuringThePauseDoNotReachTheFiles) {
  ApplyLines("按下时的台词", "", "");
  const QImage pressed = GrabPictureBox();
  QObject context;
  RunSoon(&context, 50, [] { ApplyLines("暂停时改的", "", ""); });
  // The picture is captured when save is pressed, so text applied during the pause appears on the
  // stage but not in the files.
  EXPECT_EQ(SaveMessage(), kSaved);
  EXPECT_EQ(GetLabelCaption(stage::Caption1), "暂停时改的");
  EXPECT_TRUE(BmpShows(Bmp(), pressed));
  EXPECT_EQ(Jpeg(), ReferenceJpeg(Bmp()));
}

TEST_F(SaveComposedPictureTest, ClosingDuringThePauseStillFinishesTheSave) {
  // Each pass closes the program by a different window's close button.
  for (const WindowLayout* window : {&StageWindow, &ToolbarWindow}) {
    SCOPED_TRACE(std::string(window->name));
    // Loading the toolbar brings the stage with it, as SetUp relies on.
    if (!IsWindowLoaded(StageWindow)) {
      ASSERT_TRUE(LoadWindow(ToolbarWindow));
    }
    fs::remove(BmpPath());
    QObject context;
    const PushButtonRef closeButton =
        window == &StageWindow ? stage::CloseButton : toolbar::CloseButton;
    // The toolbar shows once the stage is active, which takes its time on a busy machine.
    ASSERT_TRUE(WaitFor([&] { return Widget(closeButton) && Widget(closeButton)->isVisible(); }));
    RunSoon(&context, 50, [&] { ClickLikeAUser(Widget(closeButton)); });
    EXPECT_EQ(SaveMessage(), kSaved);
    Settle();
    // Closing during the pause is carried out only after the save's message, and both windows end
    // up unloaded.
    EXPECT_FALSE(IsWindowLoaded(StageWindow));
    EXPECT_FALSE(IsWindowLoaded(ToolbarWindow));
    EXPECT_EQ(Bmp().size(), kBmpLength);
  }
}

// While the modal message is up, clicks on "生成效果" and "保存图片" do nothing: no second message
// appears, and the typed text never reaches the caption.
TEST_F(SaveComposedPictureTest, MessageBlocksEveryWindow) {
  SetEditText(toolbar::LineEdit1, "不该出现");
  const auto seen = Save([&](QMessageBox&) {
    ClickLikeAUser(Widget(toolbar::ApplyButton));  // "生成效果"
    ClickLikeAUser(Widget(stage::SaveButton));    // "保存图片"
  });
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(GetLabelCaption(stage::Caption1), "");
}

}  // namespace
}  // namespace qv::test
