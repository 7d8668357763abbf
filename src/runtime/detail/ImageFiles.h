#pragma once
// Picture files and image data decoded by the toolkit's image readers (PNG,
// WebP, TIFF, GIF, TGA...), within the limits of imaging/PictureLimits.h, and
// images flattened into what a picture box shows.
#include <QColor>
#include <QImage>
#include <cstdint>

#include "base/ByteBuffer.h"

namespace qv::detail {

// Applies imaging::kToolkitImageAllocationMiB to every image the toolkit
// decodes, the clipboard's and the picture box's animations included.
void LimitToolkitImageMemory();

// Whether a picture of that size is within imaging::kMaxToolkitPicturePixels.
bool WithinToolkitLimit(const QSize& size);

// The first image of an encoded picture, told from its content. Null when no
// reader accepts it, its format is not one of the bounded raster formats
// (vector and text formats, and JPEG, which the program decodes itself, are
// left out), it claims more than imaging::kMaxToolkitPicturePixels, or it
// fails to decode. Image data dropped or pasted is read by this same reader.
QImage DecodeImageFile(ByteView bytes);

// The image's pixels laid over an opaque background by their alpha, as a
// 24-bit BMP file image. Pass the image moved in: its pixels are let go
// before the BMP is built.
ByteBuffer FlattenedBmp(QImage image, const QColor& background);

}  // namespace qv::detail
