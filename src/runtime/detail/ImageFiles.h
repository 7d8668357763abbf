#pragma once
// Picture files and image data decoded by the toolkit's image readers (PNG,
// WebP, TIFF, GIF, TGA...), within the program's time and memory bounds, and
// images flattened into what a picture box shows.
#include <QColor>
#include <QImage>
#include <cstdint>

#include "base/ByteBuffer.h"

namespace qv::detail {

// The largest picture these readers decode: 4096 x 4096 pixels. A file under
// 1 MiB can claim far more (deflate packs 1032 bytes into 1); within this the
// decode stays well under a second and, with its copies, under 512 MiB.
inline constexpr std::uint64_t kMaxImageFilePixels = std::uint64_t(4096) * 4096;
// The toolkit's own limit on one decoded image: the largest picture above at
// 8 bytes a pixel (16-bit RGBA), in MiB.
inline constexpr int kImageAllocationLimitMiB = 128;

// Applies kImageAllocationLimitMiB to every image the toolkit decodes, the
// clipboard's and the picture box's animations included.
void LimitToolkitImageMemory();

// The first image of an encoded picture, told from its content. Null when no
// reader accepts it, its format is not one of the bounded raster formats
// (vector and text formats, and JPEG, which the program decodes itself, are
// left out), it claims more than kMaxImageFilePixels, or it fails to decode.
QImage DecodeImageFile(ByteView bytes);

// The image's pixels laid over an opaque background by their alpha, as a
// 24-bit BMP file image. Pass the image moved in: its pixels are let go
// before the BMP is built.
ByteBuffer FlattenedBmp(QImage image, const QColor& background);

}  // namespace qv::detail
