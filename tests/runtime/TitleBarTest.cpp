// The frame and the title bar as the window shows them on screen: drawn by
// the window's style in the window's palette, the caption in the title bar,
// the title bar telling the active window from the others.
#include <QGuiApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <gtest/gtest.h>

#include "PixelChecks.h"
#include "RuntimeTestSupport.h"

namespace qv {
namespace {

using test::Top;
using test::WaitFor;

const QColor kFace(200, 150, 100);       // Button: the client area
const QColor kWindowColour(10, 150, 10);  // Window: the inactive title bar
const QColor kHighlight(0, 0, 200);       // Highlight: the active title bar
const QColor kShadow(40, 40, 40);         // Shadow: the frame

// Fusion, drawing as a skin style does: the frame as many pixels wide as the
// option says, and the title bar's activity taken from the option's state,
// so that an active title bar is drawn in the highlight colour.
class SkinLikeStyle : public QProxyStyle {
 public:
  SkinLikeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        frame && element == PE_FrameWindow) {
      const int width = frame->lineWidth;
      const QRect r = frame->rect;
      const QColor shadow = frame->palette.color(QPalette::Shadow);
      painter->fillRect(r.x(), r.y(), r.width(), width, shadow);
      painter->fillRect(r.x(), r.bottom() - width + 1, r.width(), width, shadow);
      painter->fillRect(r.x(), r.y(), width, r.height(), shadow);
      painter->fillRect(r.right() - width + 1, r.y(), width, r.height(), shadow);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (auto* title = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
      QStyleOptionTitleBar copy(*title);
      copy.titleBarState = int(title->state & State_Active);  // where Fusion looks
      QProxyStyle::drawComplexControl(control, &copy, painter, widget);
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
};

const WindowLayout kWindow{.name = "TitleBar", .caption = "编辑 工具栏", .outerWidth = 331,
                           .outerHeight = 196, .controls = {}};
const WindowLayout kUntitled{.name = "Untitled", .caption = "", .outerWidth = 120,
                             .outerHeight = 80, .controls = {}};
const WindowLayout kOther{.name = "Other", .caption = "x", .outerWidth = 100, .outerHeight = 80,
                          .controls = {}};

class TitleBar : public ::testing::Test {
 protected:
  void TearDown() override { test::UnloadAll({&kWindow, &kUntitled, &kOther}); }

  // Loads the window in the test's style and palette, active.
  QWidget* Load(const WindowLayout& layout) {
    if (!LoadWindow(layout)) return nullptr;
    QWidget* top = Top(layout);
    top->setStyle(&style_);
    QPalette palette = top->palette();
    palette.setColor(QPalette::Button, kFace);
    palette.setColor(QPalette::Window, kWindowColour);
    palette.setColor(QPalette::Highlight, kHighlight);
    palette.setColor(QPalette::Shadow, kShadow);
    top->setPalette(palette);
    return QTest::qWaitForWindowActive(top) ? top : nullptr;
  }

  // What the window shows now, read from its backing store without a repaint.
  static QImage OnScreen(QWidget* top) {
    return QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
  }
  static bool Bluish(QRgb pixel) { return qBlue(pixel) > 2 * std::max(qRed(pixel), qGreen(pixel)); }
  static bool Greenish(QRgb pixel) {
    return qGreen(pixel) > 2 * std::max(qRed(pixel), qBlue(pixel));
  }
  // The title bar's empty right end in the active or the inactive colours.
  static bool ActiveTitle(const QImage& shot) { return Bluish(shot.pixel(300, 14)); }
  static bool InactiveTitle(const QImage& shot) { return Greenish(shot.pixel(300, 14)); }
  // What the window shows once `ready` holds of it (the last shot if never).
  static QImage ShownWhen(QWidget* top, bool (*ready)(const QImage&)) {
    QImage shot;
    WaitFor([&] {
      shot = OnScreen(top);
      return ready(shot);
    });
    return shot;
  }
  static bool Face(QRgb pixel) { return QColor(pixel) == kFace; }
  static bool Frame(QRgb pixel) { return QColor(pixel) == kShadow; }
  // Pixels of the title bar's middle, where the caption stands, that are
  // far from the title bar's own colour at its empty right end.
  static int CaptionInk(const QImage& shot) {
    int ink = 0;
    for (int y = 6; y < 22; ++y) {
      const QRgb plain = shot.pixel(300, y);
      for (int x = 100; x < 230; ++x) ink += !test::NearColour(shot.pixel(x, y), qRed(plain),
                                                              qGreen(plain), qBlue(plain), 60);
    }
    return ink;
  }

 private:
  SkinLikeStyle style_;
};

TEST_F(TitleBar, FrameTitleBarAndClientAreaStandWhereTheyBelong) {
  QWidget* top = Load(kWindow);
  ASSERT_NE(top, nullptr);
  const QImage shot = ShownWhen(top, ActiveTitle);
  ASSERT_TRUE(ActiveTitle(shot));
  ASSERT_EQ(shot.size(), QSize(331, 196));
  // The frame: three pixels all round.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Frame(shot.pixel(i, 100))) << "left " << i;
    EXPECT_TRUE(Frame(shot.pixel(330 - i, 100))) << "right " << i;
    EXPECT_TRUE(Frame(shot.pixel(165, 195 - i))) << "bottom " << i;
    EXPECT_TRUE(Frame(shot.pixel(300, i))) << "top " << i;
  }
  // The title bar: 22 rows under the frame, across the whole width inside it.
  for (int y = 3; y < 25; ++y) {
    EXPECT_TRUE(Bluish(shot.pixel(300, y)) || Bluish(shot.pixel(10, y))) << "row " << y;
  }
  EXPECT_TRUE(Bluish(shot.pixel(4, 14)));
  EXPECT_TRUE(Bluish(shot.pixel(326, 14)));
  // The client area: the face colour from under the title bar to the frame.
  for (const QPoint p : {QPoint(3, 25), QPoint(327, 25), QPoint(3, 192), QPoint(327, 192),
                         QPoint(165, 100)}) {
    EXPECT_TRUE(Face(shot.pixel(p))) << p.x() << "," << p.y();
  }
  // The caption is written in the title bar.
  EXPECT_GT(CaptionInk(shot), 40);
}

TEST_F(TitleBar, ActivationIsRedrawnAtOnceBothWays) {
  QWidget* top = Load(kWindow);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(ActiveTitle(ShownWhen(top, ActiveTitle)));

  ASSERT_NE(Load(kOther), nullptr);
  const QImage inactive = ShownWhen(top, InactiveTitle);
  EXPECT_TRUE(InactiveTitle(inactive));
  EXPECT_GT(CaptionInk(inactive), 40);  // the caption stays, in the inactive colours
  EXPECT_TRUE(Face(inactive.pixel(165, 100)));

  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  EXPECT_TRUE(ActiveTitle(ShownWhen(top, ActiveTitle)));
}

TEST_F(TitleBar, AWindowWithoutACaptionHasNoTitleBar) {
  QWidget* top = Load(kUntitled);
  ASSERT_NE(top, nullptr);
  const QImage shot = ShownWhen(top, [](const QImage& s) { return Face(s.pixel(60, 40)); });
  for (int y = 3; y < 77; ++y) EXPECT_TRUE(Face(shot.pixel(60, y))) << "row " << y;
  EXPECT_TRUE(Frame(shot.pixel(60, 2)));
  EXPECT_TRUE(Frame(shot.pixel(60, 77)));
}

}  // namespace
}  // namespace qv
