#include "imaging/JpegConverter.h"

#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {

JpegExport ConvertPictureToJpeg(ImageSource& source, const JpegEncodeSettings& settings,
                                ByteBuffer& jpeg) {
  Raster picture;
  if (ReadConverterSource(source, kMaxPicturePixels, picture) != ReadOutcome::Ok)
    return JpegExport::Unreadable;
  if (picture.width < 1 || picture.height < 1 ||
      (picture.components != 1 && picture.components != 3))
    return JpegExport::NotEncodable;
  return EncodeJpeg(picture, settings, jpeg) ? JpegExport::Done : JpegExport::NotEncodable;
}

}  // namespace qv::imaging
