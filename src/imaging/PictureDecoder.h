#pragma once
// Picture decoding for display: recognition by content and decoding of the
// kinds a picture box shows. Plain C++ on libjpeg; no GUI toolkit.
#include <cstdint>
#include <vector>

#include "base/ByteBuffer.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureLimits.h"
#include "imaging/Raster.h"

namespace qv::imaging {

enum class PictureKind { None, Bmp, Jpeg, Icon, Cursor, Gif, Pcx8, Pcx1 };

// The kind told from the first six bytes; fewer than six bytes: None.
PictureKind RecognisePicture(ByteView bytes);

struct DecodedPicture {
  PictureKind kind = PictureKind::None;
  // JPEG, BMP, PCX: the pixels, three bytes each (red, green, blue).
  Raster image;
  // Icon and cursor: a one-entry ICO/CUR file holding the chosen directory
  // entry, for the toolkit's icon reader, and the size to draw it at.
  ByteBuffer iconFile;
  int iconWidth = 0;
  int iconHeight = 0;
  // GIF: nothing here; the caller plays the stored bytes.
};

// Decodes bytes for display. The error for every failure: NotThisFormat when
// no format the picture box shows is recognised, OverBudget past the pixel
// budget, Damaged for the rest (truncated headers, unsupported depth, libjpeg
// fatal error). drawWidth/drawHeight, when positive, tell the size the picture will be
// drawn at; a larger JPEG may then be decoded with DCT scaling, never below that size. Leave them 0
// when the picture is drawn at its own size.
ImagingResult<DecodedPicture> DecodePictureForDisplay(ByteView bytes, int drawWidth = 0,
                                                      int drawHeight = 0);

}  // namespace qv::imaging
