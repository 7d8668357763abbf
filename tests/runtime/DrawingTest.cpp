// What the picture box and the transparent labels put on screen, read back
// from the window's backing store (what the user sees, not a fresh render).
#include <QGuiApplication>
#include <deque>
#include <map>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "JpegEncoder.h"
#include "TestImages.h"
#include "runtime/detail/LabelFont.h"

namespace qv {
namespace {

using test::Control;
using test::Top;

// Checks what a picture box and its transparent child label show on screen by grabbing the
// window's existing pixels with QScreen::grabWindow instead of painting the widgets again. kStage
// puts a caption label inside a sunken-framed picture box with a grey background. Before each test
// the fixture loads it, waits until it is exposed and flushes events, and it unloads it
// afterwards. Captions are set through SetLabelCaption and whole captures are compared, so
// leftover ink or a missed repaint shows up as a pixel difference. Free tests load their own
// windows to check how a large JPEG is shrunk and which palette colour each border ring takes.
constexpr Rgb kGrey{142, 142, 142};
// The client area starts at (5, 5) inside the box widget, so client pixels run from (5, 5) to
// (194, 114) in box coordinates.
constexpr Rect kBox{10, 10, 200, 120};  // client area 190 x 110 inside the 5-pixel border
// In box-widget coordinates the label lies 5 pixels further in, from (25, 45).
constexpr Rect kLabel{20, 40, 150, 16};  // in the box's client area

ControlLayout CaptionLayout(std::string_view name, Rect r) {
  // A transparent label parented to the box "框", with bold yellow centred text. The font height of
  // -16 becomes a 16-pixel size, as CaptionFontIsBuiltFromTheRecord checks.
  return {.kind = ControlKind::TransparentLabel, .name = name, .rect = r, .parent = "框",
          .text = "",
          .label = {.textColour = {255, 255, 0},
                    .font = {.height = -16, .weight = 700, .faceName = ""},
                    .hAlign = HAlign::Centre}};
}

const WindowLayout kStage{
    .name = "DrawStage", .caption = "画", .outerWidth = 240, .outerHeight = 180,
    .controls = {CaptionLayout("行", kLabel),
                 ControlLayout{.kind = ControlKind::PictureBox, .name = "框", .rect = kBox,
                               .parent = "", .text = "",
                               .picture = {.border = PictureBorder::SunkenDialogFrame,
                                           .background = kGrey}}}};
const LabelRef kLine{&kStage, "行"};
const PictureBoxRef kPicture{&kStage, "框"};

// A picture with a pattern, so that restoring it is seen pixel by pixel.
ByteBuffer Pattern() {
  // Red grows with x, green with y and blue with x XOR y, all wrapped into uint8_t (for example
  // (63 ^ 0) * 8 = 504 wraps to 248), so neighbouring pixels differ and any smear left by a redraw
  // changes the capture.
  return test::MakeBmp24(64, 48, [](int x, int y) {
    return Rgb{std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t((x ^ y) * 8)};
  });
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadWindow(kStage));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Top(kStage)));
    // Pending paints finish here, so the first capture in a test shows the settled window.
    QApplication::processEvents();
  }
  void TearDown() override { test::UnloadAll({&kStage}); }

  // The on-screen pixels of a widget of the window, without any repaint.
  static QImage OnScreen(QWidget* w) {
    // Reads the top-level window's native surface at the widget's offset inside it. QWidget::grab
    // would render the widget again and so could hide a stale screen.
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  static QImage LabelOnScreen() { return OnScreen(Control(kStage, "行")); }
  static void Caption(std::string_view text) { SetLabelCaption(kLine, text); }

  // Columns of the label that hold text pixels (yellow-ish over a grey box).
  static std::vector<int> InkColumns(const QImage& img) {
    // A column counts as ink if any pixel in it is strongly red with little blue, which is yellow
    // text over the 142-grey background. The break lists each column once, in increasing order.
    std::vector<int> cols;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (qBlue(img.pixel(x, y)) < 100 && qRed(img.pixel(x, y)) > 180) {
          cols.push_back(x);
          break;
        }
    return cols;
  }
};

TEST_F(Drawing, CaptionIsRedrawnAtOnceOverThePictureWithoutATrace) {
  SetPicture(kPicture, Pattern());
  QApplication::processEvents();
  const QImage bare = LabelOnScreen();
  Caption("i");
  // No events are processed between the set and the grab, so a change here proves the repaint
  // happened inside SetLabelCaption.
  const QImage shortLine = LabelOnScreen();  // no event processed: drawn before the set returned
  EXPECT_NE(shortLine, bare);
  Caption("WWWWWWWWWWWWWWWWWWWWWWWWW");
  EXPECT_NE(LabelOnScreen(), shortLine);
  Caption("i");
  // Matching the first short capture means every pixel of the wider line was restored to the
  // picture.
  EXPECT_EQ(LabelOnScreen(), shortLine);  // the longer line left nothing behind
  Caption("i");
  // If a transparent label were drawn again over its own ink, the text would blend twice. Equality
  // shows the area under it was restored first.
  EXPECT_EQ(LabelOnScreen(), shortLine);  // the same line twice does not thicken
  Caption("");
  EXPECT_EQ(LabelOnScreen(), bare);  // an empty caption shows the picture alone
  EXPECT_EQ(GetLabelCaption(kLine), "");
}

TEST_F(Drawing, AmpersandUnderlinesTheNextCharacterAndADoubleOneDrawsOne) {
  Caption("AB");
  const QImage plain = LabelOnScreen();
  Caption("A&B");
  const QImage underlined = LabelOnScreen();
  Caption("A&&B");
  const QImage doubled = LabelOnScreen();
  EXPECT_EQ(GetLabelCaption(kLine), "A&&B");
  // Same glyphs, plus an underline in the lower rows only.
  ASSERT_NE(underlined, plain);
  // Scans rows from the top for the first one where the plain and underlined captures differ. If
  // no row differs, the value stays at the height.
  int firstDifferentRow = plain.height();
  for (int y = 0; y < plain.height() && firstDifferentRow == plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != underlined.pixel(x, y)) {
        firstDifferentRow = y;
        break;
      }
  // The first difference lying in the lower half means the glyphs above are identical and only an
  // underline was added.
  EXPECT_GE(firstDifferentRow, plain.height() / 2);
  // "A&B" drawn with one ampersand is wider than "AB".
  EXPECT_GT(InkColumns(doubled).size(), InkColumns(plain).size());
}

TEST_F(Drawing, LongLineStaysOnOneLineCentredAndClippedAtBothEnds) {
  Caption("");
  const QImage boxBefore = OnScreen(Control(kStage, "框"));
  Caption("一二三四五六七八九十一二三四五六七八九十");
  const QImage label = LabelOnScreen();
  const std::vector<int> ink = InkColumns(label);
  ASSERT_FALSE(ink.empty());
  // Ink within one pixel of both edges shows that the over-long centred line ran past both ends
  // and was clipped, not wrapped or left-aligned.
  EXPECT_LE(ink.front(), 1);
  EXPECT_GE(ink.back(), label.width() - 2);
  // Nothing outside the label's rectangle changed.
  const QImage boxAfter = OnScreen(Control(kStage, "框"));
  // The label in box coordinates: kLabel moved by the 5-pixel border, covering (25, 45) to (174,
  // 60).
  const QRect inBox(kLabel.left + 5, kLabel.top + 5, kLabel.width, kLabel.height);
  for (int y = 0; y < boxAfter.height(); ++y)
    for (int x = 0; x < boxAfter.width(); ++x)
      if (!inBox.contains(x, y)) {
        // ASSERT stops at the first changed pixel, so a failure does not report thousands of them.
        ASSERT_EQ(boxAfter.pixel(x, y), boxBefore.pixel(x, y)) << x << "," << y;
      }
}

TEST_F(Drawing, LineBreaksDoNotStartANewLine) {
  Caption("AB CD");
  const QImage spaced = LabelOnScreen();
  Caption("AB\nCD");
  // A newline is drawn exactly as a space; the lone carriage return below is checked the same way.
  EXPECT_EQ(LabelOnScreen(), spaced);
  Caption("AB\r\nCD");
  Caption("AB\rCD");
  EXPECT_EQ(LabelOnScreen(), spaced);
}

TEST_F(Drawing, CaptionFontIsBuiltFromTheRecord) {
  const QFont f = Control(kStage, "行")->font();
  EXPECT_EQ(f.pixelSize(), 16);
  EXPECT_EQ(f.weight(), QFont::Bold);
  // An empty faceName in the record falls back to detail::kDefaultFace.
  EXPECT_EQ(f.family(), QString::fromLatin1(detail::kDefaultFace));
  EXPECT_FALSE(f.italic());
}

TEST_F(Drawing, PictureBoxShowsTheBackgroundWithoutAPicture) {
  // Empty bytes, a bare "BM" and 100 bytes of 0x42 give no picture. GetPicture still returns the
  // bytes as stored, while the box paints only its background.
  for (const ByteBuffer& bytes : {ByteBuffer{}, ByteBuffer{'B', 'M'}, ByteBuffer(100, 0x42)}) {
    SetPicture(kPicture, bytes);
    EXPECT_EQ(GetPicture(kPicture), bytes);
    QApplication::processEvents();
    const QImage box = OnScreen(Control(kStage, "框"));
    // Both client corners and a middle point show the grey background.
    for (QPoint p : {QPoint(5, 5), QPoint(100, 60), QPoint(194, 114)})
      EXPECT_EQ(QColor(box.pixel(p)), QColor(142, 142, 142)) << bytes.size();
  }
}

TEST_F(Drawing, PictureIsStretchedOverTheWholeClientArea) {
  // Left half red, right half blue, 4 x 2 pixels.
  const ByteBuffer bmp = test::MakeBmp24(4, 2, [](int x, int) {
    return x < 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
  });
  SetPicture(kPicture, bmp);
  EXPECT_EQ(GetPicture(kPicture), bmp);
  QApplication::processEvents();
  const QImage box = OnScreen(Control(kStage, "框"));
  // The 4 x 2 source is stretched over the 190-pixel-wide client area, so each source column
  // covers 47.5 pixels. Red fills client x 0 to 94 (box x 5 to 99), which puts x 6 and 50 in red
  // and 150 and 193 in blue.
  EXPECT_EQ(QColor(box.pixel(6, 6)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(box.pixel(50, 110)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(box.pixel(193, 6)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(box.pixel(150, 110)), QColor(0, 0, 255));
  // The border is still the border.
  EXPECT_NE(QColor(box.pixel(0, 0)), QColor(255, 0, 0));
}

// One picture box of client area 190 x 110, its picture stretched over it.
WindowLayout PictureWindow(std::string_view name) {
  // The same box as in kStage, but with no label and no background colour, for tests that load
  // their own window.
  return {.name = name,
          .caption = "画",
          .outerWidth = 240,
          .outerHeight = 180,
          .controls = {ControlLayout{.kind = ControlKind::PictureBox,
                                     .name = "框",
                                     .rect = kBox,
                                     .parent = "",
                                     .text = "",
                                     .picture = {.border = PictureBorder::SunkenDialogFrame}}}};
}

TEST(PictureModes, ALargeJpegIsShrunkOverTheBox) {
  // 800 x 480, four times the box: a white 40-pixel square at the top-left,
  // the rest black.
  const int w = 800, h = 480;
  // Shrinking 800 x 480 onto 190 x 110 turns the 40-pixel square into about 9.5 x 9.2 pixels. (4,
  // 4) falls inside it and (20, 20) falls outside.
  std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(std::size_t(y) * w + x) * 3];
      p[0] = p[1] = p[2] = x < 40 && y < 40 ? 255 : 0;
    }
  const ByteBuffer jpeg = testsupport::EncodeJpeg(w, h, rgb, {95, false, 3});
  // The loose thresholds allow for JPEG ringing and the blur that comes with shrinking.
  auto isWhite = [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220; };
  auto isBlack = [](QRgb c) { return qRed(c) < 35 && qGreen(c) < 35 && qBlue(c) < 35; };
  const WindowLayout stretched = PictureWindow("StretchedStage");
  ASSERT_TRUE(LoadWindow(stretched));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Top(stretched)));
  SetPicture(PictureBoxRef{&stretched, "框"}, jpeg);
  QApplication::processEvents();
  QWidget* box = Control(stretched, "框");
  const QImage shot =
      QGuiApplication::primaryScreen()
          ->grabWindow(box->window()->winId(), box->mapTo(box->window(), QPoint()).x(),
                       box->mapTo(box->window(), QPoint()).y(), box->width(), box->height())
          .toImage();
  // Shrunk over the box, the square is under ten pixels wide.
  const QPoint client(5, 5);
  EXPECT_TRUE(isWhite(shot.pixel(client + QPoint(4, 4))));
  EXPECT_TRUE(isBlack(shot.pixel(client + QPoint(20, 20))));
  // The far corner of the client area shows the picture too, not the box.
  EXPECT_TRUE(isBlack(shot.pixel(client + QPoint(189, 109))));
  test::UnloadAll({&stretched});
}

TEST(PictureBorders, RingsComeFromThePaletteRoles) {
  QPalette palette;
  // Each role gets a distinct colour, so a pixel's colour tells which role painted that ring.
  const std::map<QPalette::ColorRole, QColor> roles{
      {QPalette::Light, QColor(250, 1, 1)},  {QPalette::Midlight, QColor(2, 250, 2)},
      {QPalette::Dark, QColor(3, 3, 250)},   {QPalette::Shadow, QColor(40, 40, 40)},
      {QPalette::Button, QColor(200, 150, 100)}};
  for (const auto& [role, colour] : roles) palette.setColor(role, colour);
  using R = QPalette::ColorRole;
  struct Ring {
    R topLeft, bottomRight;
  };
  struct Case {
    PictureBorder border;
    // Ring i is the pixel row and column i in from each edge.
    std::vector<Ring> rings;  // from the outside in
  } cases[] = {
      {PictureBorder::None, {}},
      {PictureBorder::SunkenDialogFrame,
       {{R::Midlight, R::Shadow}, {R::Light, R::Dark}, {R::Button, R::Button},
        {R::Dark, R::Light}, {R::Shadow, R::Midlight}}},
  };
  for (const Case& c : cases) {
    // The deque keeps earlier layouts at their addresses when a new one is added, and static
    // storage keeps them alive after each iteration ends.
    static std::deque<WindowLayout> layouts;
    const WindowLayout& layout = layouts.emplace_back(WindowLayout{.name = "Borders", .caption = "框", .outerWidth = 100, .outerHeight = 100,
                          .controls = {ControlLayout{
                              .kind = ControlKind::PictureBox, .name = "框", .rect = {5, 5, 40, 30},
                              .parent = "", .text = "",
                              .picture = {.border = c.border, .background = {9, 99, 199}}}}});
    ASSERT_TRUE(LoadWindow(layout));
    QWidget* box = Control(layout, "框");
    // The palette is changed after loading. box->grab() renders the widget again with that
    // palette, unlike the screen grabs above.
    box->setPalette(palette);
    const QImage img = box->grab().toImage();
    const int n = int(c.rings.size());
    for (int i = 0; i < n; ++i) {
      // far and low are ring i's right column and bottom row in the 40 x 30 box. Sampling 3 pixels
      // away from the corner avoids the corner pixel, where the two colours meet.
      const int far = 40 - 1 - i, low = 30 - 1 - i;
      EXPECT_EQ(QColor(img.pixel(i, i + 3)), roles.at(c.rings[i].topLeft)) << int(c.border) << i;
      EXPECT_EQ(QColor(img.pixel(i + 3, i)), roles.at(c.rings[i].topLeft)) << int(c.border) << i;
      EXPECT_EQ(QColor(img.pixel(far, low - 3)), roles.at(c.rings[i].bottomRight))
          << int(c.border) << i;
      EXPECT_EQ(QColor(img.pixel(far - 3, low)), roles.at(c.rings[i].bottomRight))
          << int(c.border) << i;
    }
    // The background starts just inside the last ring, at (n, n) and (39 - n, 29 - n). With None,
    // n is 0, so the whole box is background; with the dialog frame, n is 5.
    EXPECT_EQ(QColor(img.pixel(n, n)), QColor(9, 99, 199)) << int(c.border);
    EXPECT_EQ(QColor(img.pixel(39 - n, 29 - n)), QColor(9, 99, 199)) << int(c.border);
    test::UnloadAll({&layout});
  }
}

}  // namespace
}  // namespace qv
