#include "runtime/detail/SmoothStretch.h"

#include <QSemaphore>
#include <QThreadPool>

#include "imaging/AreaStretch.h"

namespace qv::detail {

namespace {

// Qt's smooth stretch averages the pixels under each target pixel (as it
// does for 32-bit pixels as they are) only for a picture of a megapixel or
// more, or one shrunk below half along a side; a smaller 24-bit picture it
// filters bilinearly instead. Such a picture is stretched from 24-bit pixels
// here too, so what the box shows, and every saved picture, is the same as
// from a 24-bit decode.
bool StretchedByAveraging(const QSize& from, const QSize& to) {
  constexpr qint64 kMegapixel = qint64(1) << 20;
  return qint64(from.width()) * from.height() >= kMegapixel || to.width() * 2 < from.width() ||
         to.height() * 2 < from.height();
}

// The area stretch of a 24-bit picture (the box's decoded pictures) into a
// new image; a null image when it does not take this picture or memory runs
// out. Other pictures (icons) are the toolkit's to stretch.
QImage AreaShrunk(const QImage& picture, const QSize& size) {
  if (picture.format() != QImage::Format_RGB888 ||
      !imaging::AreaShrinkTakes(picture.width(), picture.height(), size.width(), size.height()))
    return {};
  QImage shrunk(size, QImage::Format_RGB32);
  if (shrunk.isNull() || shrunk.bytesPerLine() != qsizetype(size.width()) * 4) return {};
  const imaging::RgbBytes from{picture.constBits(), picture.width(), picture.height(),
                               std::size_t(picture.bytesPerLine())};
  if (!imaging::AreaShrink(from, reinterpret_cast<std::uint32_t*>(shrunk.bits()), size.width(),
                           size.height()))
    return {};
  return shrunk;
}

// Qt's own stretch, run from a thread of the toolkit's pool so that it is
// done there in one piece: from any other thread the toolkit would split a
// large picture into some thirty pieces over the pool and wake and wait for
// each, which costs more than the pieces save when every core already runs a
// batch worker. The pixels are the same either way.
QImage ToolkitStretch(const QImage& picture, const QSize& size) {
  QImage stretched;
  QSemaphore done;
  QThreadPool::globalInstance()->start([&] {
    const QImage source = StretchedByAveraging(picture.size(), size)
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB888);
    stretched = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    done.release();
  });
  done.acquire();
  return stretched;
}

}  // namespace

QImage SmoothStretch(const QImage& picture, const QSize& size) {
  if (StretchedByAveraging(picture.size(), size)) {
    QImage shrunk = AreaShrunk(picture, size);
    if (!shrunk.isNull()) return shrunk;
  }
  return ToolkitStretch(picture, size);
}

}  // namespace qv::detail
