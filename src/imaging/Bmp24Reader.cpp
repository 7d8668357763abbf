#include <algorithm>

#include "base/BmpRows.h"
#include "base/ByteOrder.h"
#include "imaging/BmpHeader.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

struct Bmp24Layout {
  std::uint64_t pixelStart = 0;
  std::int64_t width = 0, height = 0;
  bool topDown = false;
};

// The converter's BMP rules: "BM" or "BA", the information header read from
// 14 up to bfOffBits, 24 bits a pixel; in the 40-byte form a width of at
// least 1, a height other than 0 and a compression of 0 to 3.
ImagingResult<> ReadLayout(ImageSource& source, Bmp24Layout& layout) {
  std::uint8_t fileHeader[kBmpFileHeaderSize];
  if (!source.ReadExact(0, fileHeader, 2) || fileHeader[0] != 'B' ||
      (fileHeader[1] != 'M' && fileHeader[1] != 'A'))
    return Unexpected(ImagingError::NotThisFormat);
  if (!source.ReadExact(0, fileHeader, sizeof fileHeader)) return Unexpected(ImagingError::Damaged);
  layout.pixelStart = Le32(fileHeader + 10);
  if (layout.pixelStart < kBmpFileHeaderSize + 4 || layout.pixelStart > source.Size())
    return Unexpected(ImagingError::Damaged);
  std::uint8_t info[kBmpInfoHeaderSize] = {};
  const std::size_t infoBytes =
      std::size_t(std::min<std::uint64_t>(sizeof info, layout.pixelStart - kBmpFileHeaderSize));
  BmpHeader header;
  if (!source.ReadExact(kBmpFileHeaderSize, info, infoBytes) ||
      !ParseBmpHeader(fileHeader, info, infoBytes, header))
    return Unexpected(ImagingError::Damaged);

  layout.width = header.width;
  layout.height = header.height;
  if (!header.core) {
    if (header.width < 1 || header.height == 0 || header.compression > 3)
      return Unexpected(ImagingError::NotThisFormat);
    layout.topDown = header.height < 0;
    if (layout.topDown) layout.height = -header.height;
  }
  if (header.bits != 24) return Unexpected(ImagingError::NotThisFormat);
  return {};
}

// File row i is picture row i when top-down, H - 1 - i otherwise; blue,
// green, red become red, green, blue.
ImagingResult<> ReadRows(ImageSource& source, const Bmp24Layout& layout, Raster& out) {
  const std::uint64_t stride = BmpRowStride(std::uint64_t(layout.width), 24);
  if (layout.pixelStart + stride * std::uint64_t(layout.height) > source.Size())
    return Unexpected(ImagingError::Damaged);
  std::vector<std::uint8_t> row;
  if (!TryResize(row, stride) || !AllocateRaster(out, int(layout.width), int(layout.height), 3))
    return Unexpected(ImagingError::Damaged);

  const std::size_t outStride = std::size_t(layout.width) * 3;
  for (std::int64_t i = 0; i < layout.height; ++i) {
    if (!source.ReadExact(layout.pixelStart + std::uint64_t(i) * stride, row.data(), row.size()))
      return Unexpected(ImagingError::Damaged);
    const std::int64_t y = layout.topDown ? i : layout.height - 1 - i;
    std::uint8_t* dst = out.pixels.data() + std::size_t(y) * outStride;
    CopySwappingRedBlue(row.data(), dst, std::size_t(layout.width));
  }
  return {};
}

}  // namespace

ImagingResult<> ReadBmp24(ImageSource& source, std::uint64_t maxPixels, Raster& out) {
  Bmp24Layout layout;
  if (auto laidOut = ReadLayout(source, layout); !laidOut) return laidOut;
  // A core header may give 0 x 0; that empty picture is refused by the encoder.
  if (layout.width == 0 || layout.height == 0) {
    out = Raster{};
    return {};
  }
  if (!WithinPixelBudget(std::uint64_t(layout.width), std::uint64_t(layout.height), maxPixels))
    return Unexpected(ImagingError::Damaged);
  return ReadRows(source, layout, out);
}

}  // namespace qv::imaging
