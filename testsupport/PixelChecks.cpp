/*
 * Compares and makes images for pixel tests. NearColour checks each colour channel within the
 * tolerance and ignores alpha. DifferenceBounds merges a 1x1 rectangle for each pixel that
 * differs.
 */
#include "PixelChecks.h"

#include <cstdlib>

namespace qv::test {

bool NearColour(QRgb pixel, int r, int g, int b, int tolerance) {
  return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
         std::abs(qBlue(pixel) - b) <= tolerance;
}

QRect DifferenceBounds(const QImage& a, const QImage& b) {
  QRect bounds;
  // Images of different sizes count as differing everywhere: the result spans both sizes from the
  // origin.
  if (a.size() != b.size()) return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) bounds |= QRect(x, y, 1, 1);
    }
  }
  // An empty QRect means every pixel matched.
  return bounds;
}

QImage SolidImage(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace qv::test
