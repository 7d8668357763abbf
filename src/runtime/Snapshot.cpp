// Control snapshots as 24-bit BMP file images.
#include "runtime/Snapshot.h"

#include <QImage>
#include <QWidget>

#include "imaging/BmpFileImage.h"
#include "runtime/detail/WidgetLookup.h"

namespace qv {

ByteBuffer SnapshotWindow(WindowHandle handle, int width, int height) {
  QWidget* widget = detail::WidgetForHandle(handle);
  if (!widget || widget->size() != QSize(width, height)) return {};
  QImage image(widget->size(), QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.setDevicePixelRatio(1.0);
  // A control that paints every pixel itself (the picture box) covers the
  // whole image; any other starts from black.
  if (!widget->testAttribute(Qt::WA_OpaquePaintEvent)) image.fill(Qt::black);
  widget->render(&image);
  // Straight from the drawn words to the file's rows, in one pass.
  return imaging::BuildBmpFileImageFromWords(image.width(), image.height(), image.constBits(),
                                             image.bytesPerLine());
}

}  // namespace qv
