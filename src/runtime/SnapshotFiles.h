#pragma once
// A snapshot turned into a picture file of the user's choice.
#include "base/ByteBuffer.h"

namespace qv {

enum class PictureFileType { Png, Jpeg, Bmp };

// The snapshot (the 24-bit BMP file image SnapshotWindow gives) as a file of
// the type: the BMP's own bytes, a lossless PNG of its pixels, or a baseline
// JPEG of them at quality 90 made by the converter's encoder. Empty when the
// encoder refuses the bytes (no 24-bit BMP) or fails.
ByteBuffer EncodeSnapshot(ByteView bmpFileImage, PictureFileType type);

}  // namespace qv
