/*
 * Draws classic bevels as nested one-pixel rings: a sunken client edge of two rings, a dialog
 * frame of three, and the picture box border, which puts the edge inside the frame.
 */
#include "runtime/detail/Edges.h"

#include <QPainter>

namespace qv::detail {

void DrawRing(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  // Bottom and right first, so the top-left colour owns the corners it meets.
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
  // Top and left stop one pixel short, so in a 4x3 ring the top-right and bottom-left corners keep
  // the bottom-right colour.
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
}

QRect DrawSunkenEdge(QPainter& painter, const QRect& r, const QPalette& palette) {
  DrawRing(painter, r, palette.color(QPalette::Dark), palette.color(QPalette::Light));
  const QRect inner = r.adjusted(1, 1, -1, -1);
  DrawRing(painter, inner, palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
  return inner.adjusted(1, 1, -1, -1);
}

QRect DrawDialogFrame(QPainter& painter, const QRect& r, const QPalette& palette) {
  DrawRing(painter, r, palette.color(QPalette::Midlight), palette.color(QPalette::Shadow));
  const QRect middle = r.adjusted(1, 1, -1, -1);
  DrawRing(painter, middle, palette.color(QPalette::Light), palette.color(QPalette::Dark));
  const QRect inner = middle.adjusted(1, 1, -1, -1);
  const QColor face = palette.color(QPalette::Button);
  // The third ring is a flat band in the button face colour.
  DrawRing(painter, inner, face, face);
  return inner.adjusted(1, 1, -1, -1);
}

int PictureBorderWidth(PictureBorder border) {
  switch (border) {
    case PictureBorder::None: return 0;
    // Three frame rings plus two edge rings.
    case PictureBorder::SunkenDialogFrame: return 5;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

void DrawPictureBorder(QPainter& painter, const QRect& r, PictureBorder border,
                       const QPalette& palette) {
  switch (border) {
    case PictureBorder::None:
      break;
    case PictureBorder::SunkenDialogFrame:
      // The frame is drawn first, and the edge goes in the rectangle it leaves.
      DrawSunkenEdge(painter, DrawDialogFrame(painter, r, palette), palette);
      break;
  }
}

}  // namespace qv::detail
