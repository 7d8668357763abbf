// Pictures dropped on windows, pasted from and copied to the clipboard.
#include "runtime/Transfer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include "imaging/BmpFileImage.h"
#include "imaging/PictureDecoder.h"
#include "runtime/detail/PictureBox.h"
#include "runtime/detail/TransferBindings.h"
#include "runtime/detail/TransferData.h"
#include "runtime/detail/WindowRecord.h"

namespace qv {

namespace {

const QMimeData* SourceData(TransferSource source) {
  if (source == TransferSource::Drop) return detail::CurrentDrop();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

// The image's pixels over an opaque background, as a 24-bit BMP file image.
ByteBuffer FlattenedBmp(QImage image, const QColor& background) {
  image.setDevicePixelRatio(1.0);
  QImage flat(image.size(), QImage::Format_RGB32);
  if (flat.isNull()) return {};
  flat.fill(background);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  painter.end();
  flat = flat.convertToFormat(QImage::Format_RGB888);
  if (flat.isNull()) return {};
  return imaging::BuildBmpFileImage(flat.width(), flat.height(), flat.constBits(),
                                    flat.bytesPerLine());
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, format) ? bytes : QByteArray();
}

}  // namespace

std::string GetTransferredFilePath(TransferSource source) {
  const QMimeData* data = SourceData(source);
  return data ? detail::LocalFilePath(*data) : std::string();
}

bool SetPictureFromTransfer(TransferSource source, PictureBoxRef control) {
  auto& box = *static_cast<detail::PictureBox*>(
      detail::RequireControl(*control.window, control.name, ControlKind::PictureBox)
          .widget.data());
  const QMimeData* data = SourceData(source);
  if (!data) return false;
  const QImage image = detail::ImageData(*data);
  if (image.isNull() ||
      std::uint64_t(image.width()) * std::uint64_t(image.height()) > imaging::kMaxPicturePixels)
    return false;
  const ByteBuffer bmp = FlattenedBmp(image, box.Background());
  if (bmp.empty()) return false;
  box.SetPicture(bmp);
  return true;
}

bool PutPictureOnClipboard(ByteView bmpFileImage) {
  if (imaging::RecognisePicture(bmpFileImage) != imaging::PictureKind::Bmp) return false;
  auto decoded = imaging::DecodePictureForDisplay(bmpFileImage);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!decoded || decoded->image.width <= 0 || !clipboard) return false;
  const imaging::Raster& rgb = decoded->image;
  const QImage image =
      QImage(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
  const QByteArray png = Encoded(image, "PNG");
  if (image.isNull() || png.isEmpty()) return false;
  auto* data = new QMimeData;
  data->setImageData(image);
  data->setData(QStringLiteral("image/png"), png);
  data->setData(QStringLiteral("image/bmp"),
                QByteArray(reinterpret_cast<const char*>(bmpFileImage.data()),
                           qsizetype(bmpFileImage.size())));
  clipboard->setMimeData(data, QClipboard::Clipboard);
  return true;
}

}  // namespace qv
