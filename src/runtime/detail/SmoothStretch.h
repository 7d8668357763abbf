#pragma once
// The picture box's smooth stretch of a decoded picture to the size drawn.
#include <QImage>
#include <QSize>

namespace qv::detail {

// `picture` (32-bit RGB words) stretched to exactly `size`, as Qt's smooth
// scaling makes it: averaged over the source pixels under each target pixel
// for a picture of a megapixel or more or one shrunk below half along a side,
// filtered bilinearly from 24-bit pixels otherwise. A shrink along both sides
// is made by imaging's own area stretch, which gives the same bytes for less,
// on the calling thread; Qt's stretches run in one piece on a thread of its
// pool.
QImage SmoothStretch(const QImage& picture, const QSize& size);

}  // namespace qv::detail
