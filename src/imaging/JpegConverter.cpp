#include "imaging/JpegConverter.h"

#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {

ImagingResult<ByteBuffer> ConvertPictureToJpeg(ImageSource& source,
                                               const JpegEncodeSettings& settings) {
  Raster picture;
  switch (ReadConverterSource(source, kMaxPicturePixels, picture)) {
    case ReadOutcome::NotMine: return Unexpected(ImagingError::NotThisFormat);
    case ReadOutcome::Failed:
      return Unexpected(picture.overBudget ? ImagingError::OverBudget : ImagingError::Damaged);
    case ReadOutcome::Ok: break;
  }
  ByteBuffer jpeg;
  if (picture.width < 1 || picture.height < 1 ||
      (picture.components != 1 && picture.components != 3) || !EncodeJpeg(picture, settings, jpeg))
    return Unexpected(ImagingError::EncoderFailed);
  return jpeg;
}

}  // namespace qv::imaging
