#pragma once
// The 24-bit BMP file image a snapshot is stored as.
#include "base/ByteBuffer.h"

namespace qv::imaging {

// Builds the file image (14-byte file header, 40-byte info header, bottom-up
// blue-green-red rows, zero padding) from top-down RGB rows of `rgbStride`
// bytes each. Empty when width or height is below 1 or the size overflows.
ByteBuffer BuildBmpFileImage(int width, int height, const std::uint8_t* rgbTopDown,
                             long long rgbStride);

// The same file image from top-down rows of 32-bit words 0xFFRRGGBB in the
// machine's byte order (a 32-bit RGB surface's pixels), `wordStride` bytes
// a row: one pass, no 24-bit copy in between.
ByteBuffer BuildBmpFileImageFromWords(int width, int height, const std::uint8_t* wordsTopDown,
                                      long long wordStride);

}  // namespace qv::imaging
