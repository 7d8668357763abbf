#include "runtime/detail/ImageFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <string_view>

#include "imaging/BmpFileImage.h"
#include "imaging/PngPixelChunks.h"

namespace qv::detail {
namespace {

// Formats whose readers spend a bounded time on each pixel and hold little
// besides the image.
constexpr std::string_view kBoundedFormats[] = {"png", "webp", "tif", "tiff", "gif", "bmp",
                                               "ico", "cur",  "tga", "wbmp", "pbm", "pgm",
                                               "ppm"};

bool IsBoundedFormat(const QByteArray& format) {
  const std::string_view name(format.constData(), std::size_t(format.size()));
  return std::find(std::begin(kBoundedFormats), std::end(kBoundedFormats), name) !=
         std::end(kBoundedFormats);
}

QByteArray WithoutCopy(ByteView bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                 qsizetype(bytes.size()));
}

}  // namespace

void LimitToolkitImageMemory() { QImageReader::setAllocationLimit(kImageAllocationLimitMiB); }

QImage DecodeImageFile(ByteView bytes) {
  // The toolkit's PNG reader unpacks every text chunk, however large: it is
  // given the pixels' chunks only.
  const ByteBuffer png = imaging::KeepPngPixelChunks(bytes);
  QByteArray data = WithoutCopy(png.empty() ? bytes : ByteView(png));
  if (data.isEmpty()) return {};
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead() || !IsBoundedFormat(reader.format())) return {};
  // A PNG whose chunks could not be followed is not read at all.
  if (reader.format() == "png" && png.empty()) return {};
  // The size the header claims, checked before a single row is decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() ||
      std::uint64_t(size.width()) * std::uint64_t(size.height()) > kMaxImageFilePixels)
    return {};
  QImage image = reader.read();
  if (std::uint64_t(image.width()) * std::uint64_t(image.height()) > kMaxImageFilePixels)
    return {};
  return image;
}

ByteBuffer FlattenedBmp(QImage image, const QColor& background) {
  if (image.isNull()) return {};
  image.setDevicePixelRatio(1.0);
  QImage flat(image.size(), QImage::Format_RGB32);
  if (flat.isNull()) return {};
  flat.fill(background);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  painter.end();
  // Each copy goes as soon as the next is made, so that at most two are held.
  image = QImage();
  flat = std::move(flat).convertToFormat(QImage::Format_RGB888);
  if (flat.isNull()) return {};
  return imaging::BuildBmpFileImage(flat.width(), flat.height(), flat.constBits(),
                                    flat.bytesPerLine());
}

}  // namespace qv::detail
