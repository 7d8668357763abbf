#include "runtime/detail/ImageFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <string_view>

#include "imaging/BmpFileImage.h"
#include "imaging/PictureLimits.h"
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

// Writes the red, green and blue of a pixel laid over an opaque background.
inline void LayOver(QRgb pixel, const int background[3], std::uint8_t* rgb) {
  const int alpha = qAlpha(pixel);
  const int colour[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  for (int c = 0; c < 3; ++c)
    rgb[c] = std::uint8_t((colour[c] * alpha + background[c] * (255 - alpha) + 127) / 255);
}

QByteArray WithoutCopy(ByteView bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                 qsizetype(bytes.size()));
}

}  // namespace

void LimitToolkitImageMemory() {
  QImageReader::setAllocationLimit(imaging::kToolkitImageAllocationMiB);
}

bool WithinToolkitLimit(const QSize& size) {
  return std::uint64_t(size.width()) * std::uint64_t(size.height()) <=
         imaging::kMaxToolkitPicturePixels;
}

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
  if (!size.isValid() || size.isEmpty() || !WithinToolkitLimit(size)) return {};
  QImage image = reader.read();
  return WithinToolkitLimit(image.size()) ? image : QImage();
}

ByteBuffer FlattenedBmp(QImage image, const QColor& background) {
  if (image.isNull()) return {};
  QImage rgb;
  if (!image.hasAlphaChannel()) {
    rgb = std::move(image).convertToFormat(QImage::Format_RGB888);
  } else {
    // One pass over the pixels: each laid over the background by its alpha.
    image = std::move(image).convertToFormat(QImage::Format_ARGB32);
    rgb = QImage(image.size(), QImage::Format_RGB888);
    if (image.isNull() || rgb.isNull()) return {};
    const int back[3] = {background.red(), background.green(), background.blue()};
    for (int y = 0; y < image.height(); ++y) {
      const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      std::uint8_t* target = rgb.scanLine(y);
      for (int x = 0; x < image.width(); ++x, target += 3)
        LayOver(source[x], back, target);
    }
    image = QImage();  // let go before the file image is made
  }
  if (rgb.isNull()) return {};
  return imaging::BuildBmpFileImage(rgb.width(), rgb.height(), rgb.constBits(),
                                    rgb.bytesPerLine());
}

}  // namespace qv::detail
