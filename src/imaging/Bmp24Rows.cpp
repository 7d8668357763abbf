/*
 * Locates an uncompressed 24-bit "BM" file's rows in place, after checking that both sides are
 * positive and that the bytes after pixelStart hold height whole strides; callers get the top row
 * and a signed stride, so they step down through the picture whichever way the file stores it.
 */
#include "imaging/Bmp24Rows.h"

#include <algorithm>

#include "base/BmpRows.h"
#include "imaging/BmpHeader.h"

namespace qv::imaging {

ImagingResult<Bmp24Rows> FindBmp24Rows(ByteView bmp) {
  if (bmp.size() < kBmpFileHeaderSize + 4 || bmp[0] != 'B' || bmp[1] != 'M')
    return Unexpected(ImagingError::NotThisFormat);
  BmpHeader header;
  const std::size_t infoBytes =
      std::min<std::size_t>(bmp.size() - kBmpFileHeaderSize, kBmpInfoHeaderSize);
  if (!ParseBmpHeader(bmp.data(), bmp.data() + kBmpFileHeaderSize, infoBytes, header) ||
      header.bits != 24 || header.compression != 0)
    return Unexpected(ImagingError::NotThisFormat);
  Bmp24Rows rows;
  rows.width = header.width;
  rows.height = header.height < 0 ? -header.height : header.height;
  if (rows.width < 1 || rows.height < 1) return Unexpected(ImagingError::Damaged);
  const std::uint64_t stride = BmpRowStride(std::uint64_t(rows.width), 24);
  // Dividing avoids the overflow of stride times height; a stride of 32 with 100 bytes left holds
  // 3 rows.
  if (header.pixelStart > bmp.size() ||
      (bmp.size() - header.pixelStart) / stride < std::uint64_t(rows.height))
    return Unexpected(ImagingError::Damaged);
  const std::uint8_t* pixels = bmp.data() + header.pixelStart;
  rows.top = pixels;
  rows.stride = (long long)stride;
  if (header.height > 0) {  // stored bottom up
    // A height of 4 puts the top row 3 strides in, and the negated stride walks back toward the
    // file's first row.
    rows.top = pixels + (rows.height - 1) * (long long)stride;
    rows.stride = -rows.stride;
  }
  return rows;
}

}  // namespace qv::imaging
