/*
 * Recognises a picture's kind from its leading bytes and passes the bytes to that kind's decoder,
 * which fills the image or, for icons and cursors, the icon fields. Once a kind is recognised,
 * every decoder refusal becomes Damaged, except OverBudget, which passes through.
 * DecodePictureForDisplay uses the program-wide pixel budget.
 */
#include "imaging/PictureDecoder.h"

#include "imaging/DisplayDecoders.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

// Decodes a picture of a recognised kind into `picture`.
ImagingResult<> DecodeKind(ByteView bytes, int drawWidth, int drawHeight, std::uint64_t maxPixels,
                           DecodedPicture& picture) {
  Raster& raster = picture.image;
  switch (picture.kind) {
    // Falls through to the NotThisFormat return after the switch.
    case PictureKind::None: break;
    case PictureKind::Bmp: return DecodeBmpForDisplay(bytes, maxPixels, raster);
    case PictureKind::Jpeg: {
      MemorySource source(bytes);
      JpegReadOptions options;
      options.maxPixels = maxPixels;
      options.drawWidth = drawWidth;
      options.drawHeight = drawHeight;
      // JPEG pixels come back already turned upright.
      options.applyOrientation = true;
      return ReadJpeg(source, options, raster);
    }
    case PictureKind::Icon:
    case PictureKind::Cursor:
      // Icons and cursors fill the picture's icon fields, not its raster.
      return DecodeIconForDisplay(bytes, picture.kind == PictureKind::Cursor, maxPixels, picture);
    // GIF succeeds with an empty picture; nothing is decoded here.
    case PictureKind::Gif: return {};
    case PictureKind::Pcx8:
    case PictureKind::Pcx1: {
      MemorySource source(bytes);
      // Both PCX kinds use the same decoder, which reads the depth from the header itself.
      return DecodePcx(source, maxPixels, raster);
    }
  }
  return Unexpected(ImagingError::NotThisFormat);
}

}  // namespace

ImagingResult<DecodedPicture> DecodePictureWithinBudget(ByteView bytes, int drawWidth,
                                                        int drawHeight, std::uint64_t maxPixels) {
  DecodedPicture picture;
  picture.kind = RecognisePicture(bytes);
  if (picture.kind == PictureKind::None) return Unexpected(ImagingError::NotThisFormat);
  if (auto decoded = DecodeKind(bytes, drawWidth, drawHeight, maxPixels, picture); !decoded)
    // The kind was recognised: a decoder that then refuses the file finds it damaged.
    return Unexpected(decoded.error() == ImagingError::OverBudget ? ImagingError::OverBudget
                                                                  : ImagingError::Damaged);
  return picture;
}

ImagingResult<DecodedPicture> DecodePictureForDisplay(ByteView bytes, int drawWidth, int drawHeight) {
  // The program-wide budget of 100,000,000 pixels.
  return DecodePictureWithinBudget(bytes, drawWidth, drawHeight, kMaxPicturePixels);
}

}  // namespace qv::imaging
