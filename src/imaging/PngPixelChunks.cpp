/*
 * Cuts a PNG down to the chunks that make its pixels. The signature is copied, then the chunks are
 * walked by their length fields, and the pixel chunks are copied whole, CRC included, until IEND
 * is reached. Any break in that structure gives an empty result.
 */
#include "imaging/PngPixelChunks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "base/ByteOrder.h"

namespace qv::imaging {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kPixelChunks[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
// Length, type and CRC around each chunk's data.
constexpr std::size_t kChunkOverhead = 12;

bool IsPixelChunk(std::string_view type) {
  return std::find(std::begin(kPixelChunks), std::end(kPixelChunks), type) !=
         std::end(kPixelChunks);
}

}  // namespace

ByteBuffer KeepPngPixelChunks(ByteView png) {
  // The input must start with the 8-byte PNG signature.
  if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, 8) != 0) return {};
  ByteBuffer kept;
  try {
    // Space for the whole input is reserved up front, so later inserts cannot fail for lack of
    // memory.
    kept.reserve(png.size());
  } catch (const std::bad_alloc&) {
    return {};
  }
  kept.assign(png.begin(), png.begin() + 8);
  std::size_t at = 8;
  bool first = true;
  // Each chunk needs 12 bytes besides its data: length, type and CRC.
  while (png.size() - at >= kChunkOverhead) {
    const std::uint32_t length = Be32(png.data() + at);
    const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    // Both the declared data length and the rule that IHDR comes first are checked before anything
    // is copied.
    if (length > png.size() - at - kChunkOverhead || (first && type != "IHDR")) return {};
    const std::size_t size = kChunkOverhead + length;
    if (IsPixelChunk(type)) kept.insert(kept.end(), png.begin() + at, png.begin() + at + size);
    if (type == "IEND") return kept;
    at += size;
    first = false;
  }
  // Running out of bytes before IEND makes the file unusable.
  return {};
}

}  // namespace qv::imaging
