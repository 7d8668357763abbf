// At a device pixel ratio of 2 the layout keeps its logical geometry and is
// drawn at full device resolution.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "TestImages.h"
#include "runtime/Snapshot.h"
#include "runtime/Testing.h"

namespace qv {
namespace {

const WindowLayout kWindow{
    .name = "HiDpi", .caption = "Quorvane", .outerWidth = 379, .outerHeight = 668,
    .position = WindowPosition::CentredOnScreen,
    .controls = {ControlLayout{.kind = ControlKind::PictureBox, .name = "框",
                               .rect = {9, 8, 352, 584}, .parent = "", .text = "",
                               .picture = {.border = PictureBorder::SunkenDialogFrame}},
                 ControlLayout{.kind = ControlKind::PushButton, .name = "按钮",
                               .rect = {256, 600, 104, 32}, .parent = "", .tabStop = true,
                               .text = "关闭"}}};

TEST(HiDpi, GeometryStaysInLogicalPixelsAndPicturesAreDrawnAtDeviceResolution) {
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
  ASSERT_TRUE(LoadWindow(kWindow));
  QWidget* top = test::Top(kWindow);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(top->frameGeometry(), QRect((screen.width() - 379) / 2, (screen.height() - 668) / 2,
                                        379, 668));
  QWidget* box = test::Control(kWindow, "框");
  EXPECT_EQ(box->geometry(), QRect(9, 8, 352, 584));
  EXPECT_EQ(box->mapTo(top, QPoint(0, 0)), QPoint(12, 33));
  EXPECT_EQ(test::Control(kWindow, "按钮")->geometry(), QRect(256, 600, 104, 32));

  // A 1-pixel-wide pattern stretched 2:1 in logical pixels covers 4 device
  // pixels per source pixel with no blur at the centre of each.
  const ByteBuffer stripes = test::MakeBmp24(171, 1, [](int x, int) {
    return x % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  });
  SetPicture(PictureBoxRef{&kWindow, "框"}, stripes);
  const QImage shot = box->grab().toImage();
  EXPECT_EQ(shot.size(), QSize(704, 1168));
  // The outer border ring is one logical pixel: two device pixels of one colour.
  EXPECT_EQ(shot.pixel(0, 100), shot.pixel(1, 100));
  EXPECT_NE(shot.pixel(1, 100), shot.pixel(2, 100));
  test::UnloadAll({&kWindow});
}

// What a save writes does not depend on the screen's scale: the snapshot is
// the picture area drawn at its own 352 x 584, not the scaled screen
// smoothed back down. A one-pixel checkerboard filling the client area
// survives only when nothing was resampled.
TEST(HiDpi, SnapshotIsDrawnAtLogicalSizeWithoutResampling) {
  ASSERT_TRUE(LoadWindow(kWindow));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(test::Top(kWindow)));
  constexpr int kBorder = 5, kClientWidth = 342, kClientHeight = 574;
  auto checker = [](int x, int y) { return (x + y) % 2 ? Rgb{250, 250, 250} : Rgb{10, 20, 30}; };
  const PictureBoxRef box{&kWindow, "框"};
  ASSERT_TRUE(SetPicture(box, test::MakeBmp24(kClientWidth, kClientHeight, checker)));

  const ByteBuffer bmp = SnapshotWindow(GetWindowHandle(box), 352, 584);
  ASSERT_EQ(bmp.size(), 54u + 352u * 3u * 584u);
  int wrong = 0;
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      const std::uint8_t* p = bmp.data() + 54 + (583 - (y + kBorder)) * 352 * 3 + (x + kBorder) * 3;
      const Rgb want = checker(x, y);
      if (p[0] != want.b || p[1] != want.g || p[2] != want.r) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the checkerboard resampled";
  test::UnloadAll({&kWindow});
}

// The screen draws the picture at twice the snapshot's size. Each keeps its
// own stretched picture: saving, then repainting under a new caption, then
// saving again stretches the picture once for each size, not once a step.
TEST(HiDpi, SavesAndRepaintsReuseTheStretchedPictureOfEachSize) {
  ASSERT_TRUE(LoadWindow(kWindow));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(test::Top(kWindow)));
  const PictureBoxRef box{&kWindow, "框"};
  SetPicture(box, test::MakeBmp24(200, 300, [](int x, int y) {
               return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)};
             }));
  QWidget* client =
      test::Control(kWindow, "框")->findChild<QWidget*>(QStringLiteral("pictureClient"));
  ASSERT_NE(client, nullptr);
  client->repaint();
  const int first = testing::PictureStretches(box);
  const WindowHandle handle = GetWindowHandle(box);
  for (int round = 0; round < 3; ++round) {
    ASSERT_FALSE(SnapshotWindow(handle, 352, 584).empty());
    client->repaint();
  }
  EXPECT_EQ(testing::PictureStretches(box), first + 1);
  test::UnloadAll({&kWindow});
}

}  // namespace
}  // namespace qv
