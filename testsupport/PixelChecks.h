#pragma once
// Pictures to show and checks of the pixels a window shows.
#include <QColor>
#include <QImage>
#include <QRect>

namespace qv::test {

bool NearColour(QRgb pixel, int r, int g, int b, int tolerance);
// The rectangle holding every pixel that differs between two images of one size.
QRect DifferenceBounds(const QImage& a, const QImage& b);
QImage SolidImage(int width, int height, QColor colour);

}  // namespace qv::test
