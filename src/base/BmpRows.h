#pragma once
// BMP pixel rows as every reader and writer of them sees them: padded to a
// multiple of four bytes, pixels stored blue-green-red.
#include <cstddef>
#include <cstdint>

namespace qv {

// Bytes in one stored row of `width` pixels at `bits` bits a pixel.
constexpr std::uint64_t BmpRowStride(std::uint64_t width, unsigned bits) {
  return (width * bits + 31) / 32 * 4;
}

// Copies `count` three-byte pixels, swapping the first and third byte of each
// (blue-green-red to red-green-blue, or back). Source pixels stand `srcStep`
// bytes apart: 3, or 4 for 32-bit rows whose fourth byte is dropped.
inline void CopySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst, std::size_t count,
                                unsigned srcStep = 3) {
  for (std::size_t x = 0; x < count; ++x, src += srcStep, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

}  // namespace qv
