#pragma once
// The converter's picture work: a picture file's bytes (JPEG, 24-bit BMP,
// TIFF, PNG, PCX, told from the content) decoded and encoded as JPEG bytes.
// Reading and writing the files is the caller's.
#include "base/ByteBuffer.h"
#include "imaging/ImageSource.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegEncoder.h"

namespace qv::imaging {

// The whole JPEG file; the error is why no reader took the source (or why
// the one that did failed part-way), or EncoderFailed.
ImagingResult<ByteBuffer> ConvertPictureToJpeg(ImageSource& source,
                                               const JpegEncodeSettings& settings);

// The same JPEG made from an uncompressed 24-bit BMP's rows where they lie
// (a snapshot), with no decode into a picture first. NotThisFormat for any
// other bytes, Damaged for too few rows, else EncoderFailed.
ImagingResult<ByteBuffer> ConvertBmp24ToJpeg(ByteView bmp, const JpegEncodeSettings& settings);

}  // namespace qv::imaging
