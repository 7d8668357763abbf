/*
 * Fills a BmpHeader from the little-endian fields of the file header and the first bytes of the
 * information header, choosing the form by the stored header size.
 */
#include "imaging/BmpHeader.h"

#include "base/ByteOrder.h"

namespace qv::imaging {

bool ParseBmpHeader(const std::uint8_t* fileHeader, const std::uint8_t* info,
                    std::size_t infoBytes, BmpHeader& out) {
  if (infoBytes < 4) return false;
  out = BmpHeader{};
  out.pixelStart = Le32(fileHeader + 10);
  out.headerSize = Le32(info);
  out.core = out.headerSize == kBmpCoreHeaderSize;
  if (out.core) {
    if (infoBytes < kBmpCoreHeaderSize) return false;
    out.width = Le16(info + 4);
    // Core fields are unsigned 16-bit, so the height is never negative and core rows read as
    // bottom-up.
    out.height = Le16(info + 6);
    out.bits = Le16(info + 10);
    return true;
  }
  if (infoBytes < kBmpInfoHeaderSize) return false;
  out.width = Le32Signed(info + 4);
  out.height = Le32Signed(info + 8);
  out.bits = Le16(info + 14);
  out.compression = Le32(info + 16);
  out.colorsUsed = Le32(info + 32);
  return true;
}

}  // namespace qv::imaging
