#pragma once
// The BMP file and information headers, as both BMP readers see them. Each
// reader then applies its own rules: the display decoder takes 1 to 32 bits
// uncompressed, the converter 24 bits only.
#include <cstddef>
#include <cstdint>

namespace qv::imaging {

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::uint32_t kBmpCoreHeaderSize = 12;
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;

struct BmpHeader {
  std::uint64_t pixelStart = 0;  // bfOffBits
  std::uint32_t headerSize = 0;  // biSize
  // The 12-byte core form: 16-bit width and height, rows always bottom-up,
  // three-byte colour table entries.
  bool core = false;
  std::int64_t width = 0, height = 0;  // as stored; a negative height is top-down
  unsigned bits = 0;
  std::uint32_t compression = 0, colorsUsed = 0;
};

// Parses the 14-byte file header and the first infoBytes (at most 40) of the
// information header that follows it. A size of 12 is the core form, any
// other the 40-byte form; false when infoBytes is too short for the form.
bool ParseBmpHeader(const std::uint8_t* fileHeader, const std::uint8_t* info,
                    std::size_t infoBytes, BmpHeader& out);

}  // namespace qv::imaging
