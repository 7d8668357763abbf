// Pictures dropped on windows, pasted from and copied to the clipboard.
#include "runtime/Transfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "imaging/PictureDecoder.h"
#include "imaging/PngEncoder.h"
#include "runtime/detail/ImageFiles.h"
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

detail::PictureBox& Box(PictureBoxRef control) {
  return *static_cast<detail::PictureBox*>(
      detail::RequireControl(*control.window, control.name, ControlKind::PictureBox)
          .widget.data());
}

QByteArray ToQByteArray(ByteView bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

auto NotShown(PictureError error) { return Unexpected(RuntimeError(error)); }

// Shows the image laid over the box's background; the picture left as it
// was for a null image.
RuntimeResult<> ShowFlattened(detail::PictureBox& box, QImage image) {
  if (image.isNull()) return NotShown(PictureError::NotRecognised);
  const ByteBuffer bmp = detail::FlattenedBmp(std::move(image), box.Background());
  if (bmp.empty()) return NotShown(PictureError::NotRecognised);
  box.SetPicture(bmp);
  return {};
}

}  // namespace

HostPath GetTransferredFilePath(TransferSource source) {
  const QMimeData* data = SourceData(source);
  return data ? HostPath(detail::LocalFilePath(*data)) : HostPath();
}

RuntimeResult<> SetPictureFromTransfer(TransferSource source, PictureBoxRef control) {
  detail::PictureBox& box = Box(control);
  const QMimeData* data = SourceData(source);
  if (!data) return NotShown(PictureError::NoBytes);
  // Encoded image data goes the way a picture file goes: the box's own
  // formats first, then the toolkit's bounded readers.
  for (const QByteArray& image : detail::EncodedImages(*data)) {
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(image.constData()),
                         std::size_t(image.size()));
    if (box.SetPictureIfShown(bytes) || ShowFlattened(box, detail::DecodeImageFile(bytes)))
      return {};
  }
  return ShowFlattened(box, detail::DecodedImage(*data));
}

RuntimeResult<> SetPictureFromImageFile(PictureBoxRef control, ByteView file) {
  return ShowFlattened(Box(control), detail::DecodeImageFile(file));
}

RuntimeResult<> PutPictureOnClipboard(ByteView bmpFileImage) {
  if (imaging::RecognisePicture(bmpFileImage) != imaging::PictureKind::Bmp)
    return NotShown(PictureError::NotRecognised);
  const auto decoded = imaging::DecodePictureForDisplay(bmpFileImage);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!decoded || decoded->image.width <= 0 || !clipboard)
    return NotShown(PictureError::NotRecognised);
  const imaging::Raster& rgb = decoded->image;
  const QImage image =
      QImage(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
  // The same PNG encoder as Save as, so a pasted copy equals a saved file.
  const auto png = imaging::EncodePngFromBmp(bmpFileImage);
  if (image.isNull() || !png) return NotShown(PictureError::NotRecognised);
  auto* data = new QMimeData;
  data->setImageData(image);
  data->setData(QStringLiteral("image/png"), ToQByteArray(*png));
  data->setData(QStringLiteral("image/bmp"), ToQByteArray(bmpFileImage));
  clipboard->setMimeData(data, QClipboard::Clipboard);
  return {};
}

}  // namespace qv
