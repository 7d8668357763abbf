#pragma once
// The converter's picture work: a picture file's bytes (JPEG, 24-bit BMP,
// TIFF, PNG, PCX, told from the content) decoded and encoded as JPEG bytes.
// Reading and writing the files is the caller's.
#include "base/ByteBuffer.h"
#include "imaging/ImageSource.h"
#include "imaging/JpegEncoder.h"

namespace qv::imaging {

enum class JpegExport {
  Done,          // `jpeg` holds the whole JPEG file
  Unreadable,    // no reader accepted the source, or it failed part-way
  NotEncodable,  // the encoder stopped, or the picture has no pixels to encode
};

JpegExport ConvertPictureToJpeg(ImageSource& source, const JpegEncodeSettings& settings,
                                ByteBuffer& jpeg);

}  // namespace qv::imaging
