/*
 * Tells a picture's kind from its first six bytes, checking each format's signature in turn; the
 * first match wins.
 */
#include <cstring>

#include "base/ByteOrder.h"
#include "imaging/PictureDecoder.h"

namespace qv::imaging {

PictureKind RecognisePicture(ByteView bytes) {
  if (bytes.size() < 6) return PictureKind::None;
  const std::uint8_t* p = bytes.data();
  if (p[0] == 'B' && p[1] == 'M') return PictureKind::Bmp;
  if (p[0] == 0xFF && p[1] == 0xD8) return PictureKind::Jpeg;
  // Icons and cursors share a header: a zero word, type 1 or 2, then a nonzero image count.
  if (Le16(p) == 0 && Le16(p + 2) == 1 && Le16(p + 4) > 0) return PictureKind::Icon;
  if (Le16(p) == 0 && Le16(p + 2) == 2 && Le16(p + 4) > 0) return PictureKind::Cursor;
  if (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0) return PictureKind::Gif;
  if (p[0] == 0x0A && p[1] <= 5 && p[2] == 1 && p[3] == 8) return PictureKind::Pcx8;
  // A version-3 8-bit file has already matched Pcx8, so only 1-bit version-3 files get here.
  if (p[0] == 0x0A && p[1] == 3 && p[2] == 1 && p[3] == 1) return PictureKind::Pcx1;
  return PictureKind::None;
}

}  // namespace qv::imaging
