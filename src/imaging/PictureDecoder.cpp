#include "imaging/PictureDecoder.h"

#include "imaging/DisplayDecoders.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

std::optional<DecodedPicture> Decode(ByteView bytes, int drawWidth, int drawHeight,
                                     std::uint64_t maxPixels, DisplayPixels pixels,
                                     bool& overBudget) {
  DecodedPicture picture;
  picture.kind = RecognisePicture(bytes);
  Raster& raster = picture.image;
  bool decoded = false;
  switch (picture.kind) {
    case PictureKind::None:
      return std::nullopt;
    case PictureKind::Bmp:
      decoded = DecodeBmpForDisplay(bytes, maxPixels, raster);
      break;
    case PictureKind::Jpeg: {
      MemorySource source(bytes);
      JpegReadOptions options;
      options.maxPixels = maxPixels;
      options.drawWidth = drawWidth;
      options.drawHeight = drawHeight;
      options.applyOrientation = true;
      options.xrgbWords = pixels == DisplayPixels::XrgbWords;
      decoded = ReadJpeg(source, options, raster) == ReadOutcome::Ok;
      break;
    }
    case PictureKind::Icon:
    case PictureKind::Cursor:
      if (!DecodeIconForDisplay(bytes, picture.kind == PictureKind::Cursor, maxPixels, picture))
        return std::nullopt;
      return picture;
    case PictureKind::Gif:
      return picture;
    case PictureKind::Pcx8:
    case PictureKind::Pcx1: {
      MemorySource source(bytes);
      decoded = DecodePcx(source, maxPixels, raster);
      break;
    }
  }
  overBudget = raster.overBudget;
  if (!decoded) return std::nullopt;
  // JPEG pictures come as words already; the others are widened once here.
  if (pixels == DisplayPixels::XrgbWords && !WidenToXrgbWords(raster)) return std::nullopt;
  return picture;
}

}  // namespace

ImagingResult<DecodedPicture> DecodePictureWithinBudget(ByteView bytes, int drawWidth,
                                                        int drawHeight, std::uint64_t maxPixels,
                                                        DisplayPixels pixels) {
  bool overBudget = false;
  std::optional<DecodedPicture> picture =
      Decode(bytes, drawWidth, drawHeight, maxPixels, pixels, overBudget);
  if (picture) return std::move(*picture);
  return Unexpected(RecognisePicture(bytes) == PictureKind::None ? ImagingError::NotThisFormat
                    : overBudget                                 ? ImagingError::OverBudget
                                                                 : ImagingError::Damaged);
}

ImagingResult<DecodedPicture> DecodePictureForDisplay(ByteView bytes, int drawWidth, int drawHeight,
                                                      DisplayPixels pixels) {
  return DecodePictureWithinBudget(bytes, drawWidth, drawHeight, kMaxPicturePixels, pixels);
}

}  // namespace qv::imaging
