#include "runtime/detail/TransparentLabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include "runtime/detail/AccessibleControls.h"
#include "runtime/detail/LabelFont.h"

namespace qv::detail {

namespace {
bool captionsRedrawnAtOnce = true;
}  // namespace

void DrawCaptionsOnlyWhenAsked() { captionsRedrawnAtOnce = false; }

bool CaptionsRedrawnAtOnce() { return captionsRedrawnAtOnce; }

namespace {

// Drawing flags within LineRect(), which does the vertical centring.
int DrawingFlags(const LabelSettings& s) {
  const int horizontal = s.hAlign == HAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
  return horizontal | Qt::AlignTop | Qt::TextSingleLine;
}

}  // namespace

TransparentLabel::TransparentLabel(const ControlLayout& layout, QWidget* parent)
    : QWidget(parent),
      text_(QString::fromUtf8(layout.text.data(), qsizetype(layout.text.size()))),
      colour_(layout.label.textColour.r, layout.label.textColour.g, layout.label.textColour.b) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  // A label without a font of its own follows the application's GUI font.
  if (!IsDefaultFontRecord(layout.label.font)) setFont(FontFromRecord(layout.label.font));
  flags_ = DrawingFlags(layout.label);
}

void TransparentLabel::StoreText(const QString& text) {
  if (text == text_) return;
  const QString before = text_;
  text_ = text;
  AnnounceLabelText(this, before);
}

QString TransparentLabel::PlainText(const QString& text) {
  return StripMnemonics(SingleLine(text)).text;
}

QRect TransparentLabel::CharacterRect(int offset) const {
  const QString line = PlainText();
  if (offset < 0 || offset >= line.size()) return QRect();
  const QFontMetricsF metrics(font());
  const QRect box = LineRect();
  const qreal width = metrics.horizontalAdvance(line);
  qreal left = box.left();
  if (flags_ & Qt::AlignHCenter) left += (box.width() - width) / 2;
  const qreal x0 = left + metrics.horizontalAdvance(line.left(offset));
  const qreal x1 = left + metrics.horizontalAdvance(line.left(offset + 1));
  const int lineHeight = qCeil(metrics.height());
  return QRect(QPoint(qFloor(x0), box.top()), QPoint(qCeil(x1) - 1, box.top() + lineHeight - 1));
}

QString TransparentLabel::SingleLine(QString text) {
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

QRect TransparentLabel::LineRect() const {
  // Centre the em box, not the font's full line box: the CJK face has tall
  // ascent and descent, and centring those sets glyphs low enough to lose
  // their bottom row and the mnemonic underline. The baseline lies 0.88 em
  // below the em box's top, as ideographic fonts place it.
  const QFontMetricsF metrics(font());
  // A font sized in points has the em of the pixel size it was matched at,
  // never its line height, which in a tall face overhangs the label.
  const qreal em = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
  const qreal baseline = (height() - em) / 2 + em * 0.88;
  const int top = qRound(baseline - metrics.ascent());
  return QRect(0, top, width(), qCeil(metrics.height()) + 1);
}

TransparentLabel::Mnemonic TransparentLabel::StripMnemonics(const QString& text) {
  Mnemonic m;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      m.text += text[i];
    } else if (i + 1 < text.size()) {
      if (text[i + 1] != QLatin1Char('&')) m.underlined.push_back(int(m.text.size()));
      m.text += text[++i];
    }
  }
  return m;
}

void TransparentLabel::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(rect());
  // Prefix characters are resolved here so the underline can be kept inside
  // the label even where the font puts it below the last row.
  const Mnemonic line = StripMnemonics(SingleLine(text_));
  const QRect box = LineRect();
  const QFontMetricsF metrics(font());
  const qreal lineWidth = std::max<qreal>(1, metrics.lineWidth());
  painter.setPen(colour_);
  QRectF drawn;
  painter.drawText(QRectF(box), flags_, line.text, &drawn);
  if (line.underlined.empty()) return;
  const qreal baseline = drawn.top() + metrics.ascent();
  const qreal y = std::min(baseline + metrics.underlinePos(), height() - lineWidth);
  for (int index : line.underlined) {
    const qreal x0 = drawn.left() + metrics.horizontalAdvance(line.text.left(index));
    const qreal x1 = drawn.left() + metrics.horizontalAdvance(line.text.left(index + 1));
    painter.fillRect(QRectF(x0, y, x1 - x0, lineWidth), colour_);
  }
}

}  // namespace qv::detail
