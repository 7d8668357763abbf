/*
 * Turns picture bytes into JPEG bytes along two paths. The general path decodes the source into a
 * Raster through ReadConverterSource, capped at kMaxPicturePixels, then encodes it with
 * EncodeJpeg. The 24-bit BMP path gives EncodeJpeg the rows where FindBmp24Rows found them, with
 * no copy into a raster.
 */
#include "imaging/JpegConverter.h"

#include <climits>

#include "imaging/Bmp24Rows.h"
#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {

ImagingResult<ByteBuffer> ConvertPictureToJpeg(ImageSource& source,
                                               const JpegEncodeSettings& settings) {
  Raster picture;
  if (auto read = ReadConverterSource(source, kMaxPicturePixels, picture); !read)
    return Unexpected(read.error());
  ByteBuffer jpeg;
  // Only non-empty grey or three-component rasters reach the encoder; any other component count
  // ends as EncoderFailed before libjpeg is set up.
  if (picture.width < 1 || picture.height < 1 ||
      (picture.components != 1 && picture.components != 3) || !EncodeJpeg(picture, settings, jpeg))
    return Unexpected(ImagingError::EncoderFailed);
  return jpeg;
}

ImagingResult<ByteBuffer> ConvertBmp24ToJpeg(ByteView bmp, const JpegEncodeSettings& settings) {
  const ImagingResult<Bmp24Rows> rows = FindBmp24Rows(bmp);
  if (!rows) return Unexpected(rows.error());
  // The same bound on size as the picture read from the bytes has.
  if (std::uint64_t(rows->width) * std::uint64_t(rows->height) > kMaxPicturePixels ||
      rows->width > INT_MAX || rows->height > INT_MAX)
    return Unexpected(ImagingError::OverBudget);
  ByteBuffer jpeg;
  // Three blue-first components, with rows->top as the top row and rows->stride between rows; the
  // int casts are in range after the INT_MAX checks.
  if (!EncodeJpeg({int(rows->width), int(rows->height), 3, rows->top, rows->stride, true},
                  settings, jpeg))
    return Unexpected(ImagingError::EncoderFailed);
  return jpeg;
}

}  // namespace qv::imaging
