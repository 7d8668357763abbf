#pragma once
// Conversions of pictures held in memory: the JPEG converter with the same
// readers and encoder as ConvertFileToJpeg, and the snapshot as PNG.
#include "base/ByteBuffer.h"
#include "runtime/Converter.h"

namespace qv {

// Converts the picture file image `picture` (any format ConvertToJpeg reads)
// into the bytes of a JPEG file. ConvertOk with `jpeg` filled; otherwise
// ConvertUnreadable, ConvertBadArguments, or ConvertWriteFailed when the
// encoder stopped.
ConvertResult ConvertBytesToJpeg(ByteView picture, bool greyscale, int quality,
                                 bool optimizeHuffman, int smoothing, ByteBuffer& jpeg);

// The pixels of a 24-bit BMP file image (a snapshot) as the bytes of a
// lossless PNG file; empty when the bytes are no such BMP.
ByteBuffer ConvertBmpToPng(ByteView bmp);

}  // namespace qv
