#pragma once
// The JPEG converter on a picture held in memory, with the same readers and
// encoder as ConvertToJpeg.
#include "base/ByteBuffer.h"
#include "runtime/Converter.h"

namespace qv {

// A conversion in memory: the code and, when it is ConvertOk, the JPEG file's bytes.
struct JpegConversion {
  ConvertResult result = ConvertOk;
  ByteBuffer jpeg;
};

// Converts the picture file image `picture` (any format ConvertToJpeg reads)
// into the bytes of a JPEG file. ConvertOk with the bytes; otherwise
// ConvertUnreadable, ConvertBadArguments, or ConvertWriteFailed when the
// encoder stopped, and no bytes.
JpegConversion ConvertBytesToJpeg(ByteView picture, bool greyscale, int quality,
                                  bool optimizeHuffman, int smoothing);

}  // namespace qv
