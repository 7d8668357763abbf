#pragma once
// The JPEG converter on a picture held in memory, with the same readers and
// encoder as ConvertFileToJpeg.
#include "base/ByteBuffer.h"
#include "runtime/Converter.h"

namespace qv {

// Converts the picture file image `picture` (any format ConvertToJpeg reads)
// into the bytes of a JPEG file. ConvertOk with `jpeg` filled; otherwise
// ConvertUnreadable, ConvertBadArguments, or ConvertWriteFailed when the
// encoder stopped.
ConvertResult ConvertBytesToJpeg(ByteView picture, bool greyscale, int quality,
                                 bool optimizeHuffman, int smoothing, ByteBuffer& jpeg);

}  // namespace qv
