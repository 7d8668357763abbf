/*
 * Writes a little-endian TIFF byte by byte: an 8-byte header points to a directory at offset 8
 * with ten 12-byte entries and a zero next-directory offset, followed by three 16-bit sample sizes
 * of 8 and then the strip.
 */
#include "HandMadeTiff.h"

#include <vector>

namespace qv::imaging::test {
namespace {

void PutLe16(ByteBuffer& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

// The low half goes first: 0x12345678 is written 78 56 34 12.
void PutLe32(ByteBuffer& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace

ByteBuffer HandMadeRgbTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                           ByteView strip) {
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  constexpr std::uint16_t kShort = 3, kLong = 4;
  const std::uint32_t entries = 10, ifdSize = 2 + entries * 12 + 4;
  // The directory takes 2 + 10 x 12 + 4 = 126 bytes, so the sample sizes sit at offset 134 and the
  // strip at offset 140.
  const std::uint32_t bitsAt = 8 + ifdSize, stripAt = bitsAt + 6;
  const std::uint32_t stripBytes = std::uint32_t(strip.size());
  // Three sample sizes do not fit in an entry's four-byte value field, so tag 258 holds their
  // offset instead.
  const std::vector<Entry> ifd = {
      {256, kLong, 1, width},         {257, kLong, 1, height},  {258, kShort, 3, bitsAt},
      {259, kShort, 1, compression},  {262, kShort, 1, 2},      {273, kLong, 1, stripAt},
      {277, kShort, 1, 3},            {278, kLong, 1, height},  {279, kLong, 1, stripBytes},
      {284, kShort, 1, 1},
  };
  ByteBuffer out = {'I', 'I', 42, 0};
  PutLe32(out, 8);
  PutLe16(out, entries);
  for (const Entry& e : ifd) {
    PutLe16(out, e.tag);
    PutLe16(out, e.type);
    PutLe32(out, e.count);
    PutLe32(out, e.value);  // a short value sits in the low half, little-endian
  }
  PutLe32(out, 0);
  for (int i = 0; i < 3; ++i) PutLe16(out, 8);
  out.insert(out.end(), strip.begin(), strip.end());
  return out;
}

}  // namespace qv::imaging::test
