// Control snapshots: sizes and the BMP file image.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "TestImages.h"
#include "base/BmpRows.h"
#include "JpegEncoder.h"
#include "TestPictures.h"
#include "imaging/BmpFileImage.h"
#include "imaging/PictureDecoder.h"
#include "runtime/Snapshot.h"

namespace qv::test {
namespace {

std::uint32_t Le32(const ByteBuffer& b, std::size_t at) { return qv::Le32(b.data() + at); }
std::int32_t Width(const ByteBuffer& b) { return std::int32_t(Le32(b, 18)); }
std::int32_t Height(const ByteBuffer& b) { return std::int32_t(Le32(b, 22)); }

// Blue, green, red of a pixel, counted from the top-left.
QRgb BmpPixel(const ByteBuffer& b, int x, int y) {
  const long long stride = (long long)BmpRowStride(std::uint64_t(Width(b)), 24);
  const std::uint8_t* p = b.data() + 54 + (Height(b) - 1 - y) * stride + 3 * x;
  return qRgb(p[2], p[1], p[0]);
}

const WindowLayout kStage{
    .name = "SnapshotStage", .caption = "快照", .outerWidth = 379, .outerHeight = 668,
    .controls = {ControlLayout{.kind = ControlKind::PictureBox, .name = "框",
                               .rect = {9, 8, 352, 584}, .parent = "", .text = "",
                               .picture = {.border = PictureBorder::SunkenDialogFrame}}}};
const PictureBoxRef kPictureBox{&kStage, "框"};

// A window whose picture box shows a smooth pattern inside its border.
class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadWindow(kStage));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Top(kStage)));
    SetPicture(kPictureBox, MakeBmp24(64, 48, [](int x, int y) {
                 return Rgb{std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t(x + y)};
               }));
    QApplication::processEvents();
  }
  void TearDown() override { UnloadAll({&kStage}); }

  static QWidget* PictureBoxWidget() { return Control(kPictureBox); }
  // The picture box as drawn, border included.
  static QImage GrabPictureBox() {
    QImage image = PictureBoxWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
  }
};

TEST_F(SnapshotTest, AControlAtItsOwnSizeIsAComplete24BitBmp) {
  const ByteBuffer bmp = SnapshotWindow(GetWindowHandle(kPictureBox), 352, 584);
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(Width(bmp), 352);
  EXPECT_EQ(Height(bmp), 584);
  const std::uint32_t imageSize = std::uint32_t(BmpRowStride(352, 24) * 584);
  EXPECT_EQ(Le32(bmp, 2), 54 + imageSize);
  EXPECT_EQ(bmp.size(), 54 + imageSize);
}

TEST_F(SnapshotTest, NoControlOrAnotherSizeGivesNothing) {
  const WindowHandle box = GetWindowHandle(kPictureBox);
  struct Case {
    WindowHandle handle;
    int width, height;
  };
  const Case cases[] = {{0, 352, 584},   {0xDEADBEEF, 352, 584}, {box, 0, 0},
                        {box, -1, 584},  {box, 352, -5},         {box, 704, 1168},
                        {box, 351, 584}};
  for (const Case& c : cases) {
    EXPECT_TRUE(SnapshotWindow(c.handle, c.width, c.height).empty())
        << c.handle << " " << c.width << "x" << c.height;
  }
}

TEST_F(SnapshotTest, PixelsAreThoseShown) {
  const QImage shown = GrabPictureBox();
  const ByteBuffer same = SnapshotWindow(GetWindowHandle(kPictureBox), 352, 584);
  ASSERT_FALSE(same.empty());
  for (const QPoint p : {QPoint(0, 0), QPoint(351, 583), QPoint(176, 300), QPoint(3, 500)}) {
    EXPECT_EQ(BmpPixel(same, p.x(), p.y()), shown.pixel(p)) << p.x() << "," << p.y();
  }
}

// The box paints every pixel of itself, so nothing is filled under it: the
// border, and over the client area the background or an opaque picture that
// covers it. Drawn over red and over blue it must look the same whatever it
// shows, and its snapshot must be that drawing.
TEST_F(SnapshotTest, EveryPixelIsDrawnWhateverLayUnderIt) {
  QWidget* client = PictureBoxWidget()->findChild<QWidget*>(QStringLiteral("pictureClient"));
  ASSERT_NE(client, nullptr);
  const auto pattern = [](int x, int y) {
    return Rgb{std::uint8_t(x * 3), std::uint8_t(y * 2), std::uint8_t(x ^ y)};
  };
  struct Case {
    const char* what;
    ByteBuffer picture;
  };
  const Case cases[] = {
      {"a picture shrunk", MakeBmp24(900, 1400, pattern)},
      {"a picture enlarged", MakeBmp24(40, 30, pattern)},
      {"a picture of the client's own size", MakeBmp24(client->width(), client->height(), pattern)},
      {"no picture", {}},
      {"bytes that are no picture", ByteBuffer(100, 0x42)},
      {"an icon", imaging::test::MakeIcon({imaging::test::IconEntry{}})},
      {"an animated GIF", imaging::test::MakeGif()},
  };
  const QSize size = PictureBoxWidget()->size();
  for (const Case& c : cases) {
    SetPicture(kPictureBox, c.picture);
    QImage overRed(size, QImage::Format_RGB32), overBlue(size, QImage::Format_RGB32);
    overRed.fill(Qt::red);
    overBlue.fill(Qt::blue);
    PictureBoxWidget()->render(&overRed);
    PictureBoxWidget()->render(&overBlue);
    EXPECT_TRUE(overRed == overBlue) << c.what;
    const ByteBuffer snapshot = SnapshotWindow(GetWindowHandle(kPictureBox), 352, 584);
    ASSERT_FALSE(snapshot.empty()) << c.what;
    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x)
        differing += BmpPixel(snapshot, x, y) != overRed.pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << c.what;
  }
}

// The box holds its picture as 32-bit words; each stretch must draw exactly
// what the same picture decoded to 24-bit pixels draws, whichever way Qt
// stretches it: bilinearly below a megapixel, by averaging above or when
// shrunk below half.
TEST_F(SnapshotTest, PicturesOfEverySizeAreStretchedAsFrom24BitPixels) {
  const std::vector<QSize> sizes = {{100, 80}, {580, 978}, {342, 600}, {690, 1148}, {1200, 880}};
  QWidget* client = PictureBoxWidget()->findChild<QWidget*>(QStringLiteral("pictureClient"));
  ASSERT_NE(client, nullptr);
  for (const QSize size : sizes) {
    std::vector<std::uint8_t> rgb(std::size_t(size.width()) * size.height() * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t((i * 7919) >> 5 ^ i / 3);
    const ByteBuffer jpeg = testsupport::EncodeJpeg(size.width(), size.height(), rgb, {90});
    auto decoded = imaging::DecodePictureForDisplay(jpeg, client->width(), client->height());
    ASSERT_TRUE(decoded);
    const imaging::Raster& r = decoded->image;
    const QImage expected =
        QImage(r.pixels.data(), r.width, r.height, r.width * 3, QImage::Format_RGB888)
            .scaled(client->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    SetPicture(kPictureBox, jpeg);
    QImage drawn(client->size(), QImage::Format_RGB32);
    client->render(&drawn);
    EXPECT_TRUE(drawn == expected) << size.width() << "x" << size.height();
  }
}

}  // namespace
}  // namespace qv::test
