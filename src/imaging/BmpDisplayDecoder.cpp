/*
 * Decodes an uncompressed BMP held in memory into a top-down RGB raster for display. ReadLayout
 * checks the header and finds where the colour table and pixels lie. The entry point then checks
 * the pixel budget, loads up to 256 table entries as red-green-blue, confirms the last row ends
 * within the file, and has DecodeRow write each stored row into its picture row.
 */
#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/BmpRows.h"
#include "imaging/BmpHeader.h"
#include "imaging/DisplayDecoders.h"

namespace qv::imaging {
namespace {

// Widths and heights are magnitudes; the sign of the stored height is kept in topDown.
struct BmpLayout {
  std::uint64_t width = 0, height = 0;
  bool topDown = false;
  unsigned bits = 0;
  std::uint64_t paletteStart = 0, paletteEntries = 0, paletteEntrySize = 4;
  std::uint64_t pixelStart = 0;
};

// Core headers and headers of 40 bytes or more; uncompressed, 1, 4, 8, 24 or
// 32 bits; the colour table and the pixels within the file.
bool ReadLayout(ByteView b, BmpLayout& layout) {
  if (b.size() < kBmpFileHeaderSize + 4) return false;
  const std::size_t infoBytes =
      std::min<std::size_t>(b.size() - kBmpFileHeaderSize, kBmpInfoHeaderSize);
  BmpHeader header;
  if (!ParseBmpHeader(b.data(), b.data() + kBmpFileHeaderSize, infoBytes, header)) return false;
  // A header size below 40 that is not the core 12 is refused here, since ParseBmpHeader reads any
  // non-core size as the 40-byte form.
  if (!header.core && header.headerSize < kBmpInfoHeaderSize) return false;
  if (header.compression != 0) return false;
  layout.bits = header.bits;
  if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24 &&
      layout.bits != 32)
    return false;
  layout.pixelStart = header.pixelStart;
  layout.width = std::uint64_t(std::llabs(header.width));
  layout.height = std::uint64_t(std::llabs(header.height));
  layout.topDown = header.height < 0;
  layout.paletteEntrySize = header.core ? 3 : 4;
  // The colour table follows the information header, whatever its size.
  layout.paletteStart = kBmpFileHeaderSize + header.headerSize;
  // Only 1, 4 and 8 bits use a table; with no colour count stored, 8 bits gives 256 entries.
  if (layout.bits <= 8)
    layout.paletteEntries = header.colorsUsed ? header.colorsUsed : 1u << layout.bits;
  std::uint64_t tableEnd = layout.paletteStart + layout.paletteEntries * layout.paletteEntrySize;
  return tableEnd <= b.size() && layout.pixelStart >= tableEnd;
}

void DecodeRow(const std::uint8_t* src, std::uint8_t* dst, std::uint64_t width, unsigned bits,
               const std::array<std::uint8_t, 256 * 3>& palette) {
  if (bits >= 24) {
    CopySwappingRedBlue(src, dst, std::size_t(width), bits / 8);
    return;
  }
  // Indices are packed from the high bits: with 4 bits, x = 2 reads byte 1 shifted by 4, and x = 3
  // reads byte 1 shifted by 0.
  const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
  for (std::uint64_t x = 0; x < width; ++x, dst += 3) {
    unsigned shift = 8 - bits * (unsigned(x % perByte) + 1);
    unsigned index = (src[x / perByte] >> shift) & mask;
    const std::uint8_t* colour = &palette[index * 3];
    dst[0] = colour[0];
    dst[1] = colour[1];
    dst[2] = colour[2];
  }
}

}  // namespace

ImagingResult<> DecodeBmpForDisplay(ByteView b, std::uint64_t maxPixels, Raster& out) {
  if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return Unexpected(ImagingError::NotThisFormat);
  BmpLayout layout;
  if (!ReadLayout(b, layout)) return Unexpected(ImagingError::Damaged);
  if (auto fits = FitsPixelBudget(layout.width, layout.height, maxPixels); !fits) return fits;

  // Entries the table lacks, and indices past it, stay black.
  std::array<std::uint8_t, 256 * 3> palette{};
  // Eight-bit indices reach only 256 entries, so a larger colour count loads no more than that.
  std::uint64_t used = std::min<std::uint64_t>(layout.paletteEntries, 256);
  for (std::uint64_t i = 0; i < used; ++i) {
    const std::uint8_t* entry = b.data() + layout.paletteStart + i * layout.paletteEntrySize;
    palette[i * 3] = entry[2];
    palette[i * 3 + 1] = entry[1];
    palette[i * 3 + 2] = entry[0];
  }

  const std::uint64_t rowBytes = (layout.width * layout.bits + 7) / 8;
  const std::uint64_t stride = BmpRowStride(layout.width, layout.bits);
  // The last row needs only its data bytes, not its padding; every row before it is a whole
  // stride.
  const std::uint64_t lastRowEnd = layout.pixelStart + stride * (layout.height - 1) + rowBytes;
  if (lastRowEnd > b.size()) return Unexpected(ImagingError::Damaged);
  if (!AllocateRaster(out, int(layout.width), int(layout.height), 3))
    return Unexpected(ImagingError::Damaged);

  const std::uint64_t outStride = layout.width * 3;
  for (std::uint64_t i = 0; i < layout.height; ++i) {
    // Bottom-up files store the picture's last row first.
    std::uint64_t y = layout.topDown ? i : layout.height - 1 - i;
    DecodeRow(b.data() + layout.pixelStart + i * stride, out.pixels.data() + y * outStride,
              layout.width, layout.bits, palette);
  }
  return {};
}

}  // namespace qv::imaging
