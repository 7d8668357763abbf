#pragma once
// Lossless PNG files of 24-bit pictures (8-bit RGB, no alpha), made with
// libpng in memory: the snapshot saved or copied as PNG.
#include <cstdint>

#include "base/ByteBuffer.h"

namespace qv::imaging {

// Encodes width x height pixels from top-down red-green-blue rows of
// `rgbStride` bytes each. Empty when a size is below 1, the stride is shorter
// than a row, or libpng fails.
ByteBuffer EncodePng(int width, int height, const std::uint8_t* rgbTopDown, long long rgbStride);

// Encodes the pixels of an uncompressed 24-bit BMP file image (the snapshot's
// form: bottom-up blue-green-red rows, or top-down when its height is
// negative). Empty when the bytes are not such a BMP or are too short for
// the rows they claim.
ByteBuffer EncodePngFromBmp(ByteView bmp);

}  // namespace qv::imaging
