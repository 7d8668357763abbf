/*
 * Reads and writes fixed-width integers byte by byte, so the results depend neither on the host's
 * byte order nor on alignment. Callers must already have checked that enough bytes follow p.
 */
#pragma once
// Little- and big-endian field reads from byte blocks whose length was checked.
#include <cstdint>

namespace qv {

inline std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

inline std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Keeps the same bits: bytes FF FF FF FF give -1.
inline std::int32_t Le32Signed(const std::uint8_t* p) { return std::int32_t(Le32(p)); }

inline std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
         std::uint32_t(p[3]);
}

inline void PutLe16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
  PutLe16(p, v);
  PutLe16(p + 2, v >> 16);
}

}  // namespace qv
