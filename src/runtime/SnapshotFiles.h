#pragma once
// A snapshot turned into a picture file of the user's choice.
#include "base/ByteBuffer.h"
#include "runtime/RuntimeResult.h"

namespace qv {

enum class PictureFileType { Png, Jpeg, Bmp };

// The snapshot (the 24-bit BMP file image SnapshotWindow gives) as a file of
// the type: the BMP's own bytes, a lossless PNG of its pixels, or a baseline
// JPEG of them at quality 90 made by the converter's encoder. The error is a
// ConvertError: the encoder refused the bytes (no 24-bit BMP) or failed.
RuntimeResult<ByteBuffer> EncodeSnapshot(ByteView bmpFileImage, PictureFileType type);

}  // namespace qv
