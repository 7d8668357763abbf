#include "imaging/JpegConverter.h"

#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {

ImagingResult<ByteBuffer> ConvertPictureToJpeg(ImageSource& source,
                                               const JpegEncodeSettings& settings) {
  Raster picture;
  if (auto read = ReadConverterSource(source, kMaxPicturePixels, picture); !read)
    return Unexpected(read.error());
  ByteBuffer jpeg;
  if (picture.width < 1 || picture.height < 1 ||
      (picture.components != 1 && picture.components != 3) || !EncodeJpeg(picture, settings, jpeg))
    return Unexpected(ImagingError::EncoderFailed);
  return jpeg;
}

}  // namespace qv::imaging
