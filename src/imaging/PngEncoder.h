#pragma once
// Lossless PNG files of 24-bit pictures (8-bit RGB, no alpha), made with
// libpng in memory: the snapshot saved or copied as PNG.
#include "base/ByteBuffer.h"
#include "imaging/ImagingError.h"

namespace qv::imaging {

// Encodes the pixels of an uncompressed 24-bit BMP file image (the snapshot's
// form: bottom-up blue-green-red rows, or top-down when its height is
// negative). NotThisFormat when the bytes are no such BMP, Damaged when they
// are too short for the rows they claim, EncoderFailed when libpng fails.
ImagingResult<ByteBuffer> EncodePngFromBmp(ByteView bmp);

}  // namespace qv::imaging
