/*
 * Decodes a skin file into a Theme. DecodeSkin checks the fixed header and has DecodeLzma inflate
 * the body to its declared content length. ParseContent then walks the content's tagged chunks
 * with Reader and hands each known chunk to ParseName, ParseParams or ParseBitmap. All of them
 * fill a scratch Theme, and the caller's theme is replaced only once the whole content passes, so
 * any failure leaves it as it was. Each way of failing maps to one SkinStatus.
 */
#include "format/SkinDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/ByteOrder.h"
#include "format/LzmaCodec.h"
#include "format/SkinFormat.h"

namespace qv::skin {
namespace {

// Bounds-checked little-endian reader over a byte span.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - offset_; }
  // Compares n with what is left instead of adding n to the offset, so a huge n, such as a chunk
  // size read from the file, cannot wrap around.
  bool Has(std::size_t n) const { return n <= Remaining(); }

  // Each read either consumes its whole width and returns true, or returns false with both the
  // offset and v left unchanged.
  bool U8(std::uint8_t& v) {
    if (!Has(1)) return false;
    v = bytes_[offset_++];
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (!Has(2)) return false;
    v = Le16(bytes_.data() + offset_);
    offset_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (!Has(4)) return false;
    v = Le32(bytes_.data() + offset_);
    offset_ += 4;
    return true;
  }
  bool Take(std::size_t n, std::span<const std::uint8_t>& out) {
    if (!Has(n)) return false;
    out = bytes_.subspan(offset_, n);
    offset_ += n;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

// Size is compared first, so a span shorter or longer than the expected bytes never matches.
template <std::size_t N>
bool Equals(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& expected) {
  return bytes.size() == N && std::equal(expected.begin(), expected.end(), bytes.begin());
}

bool ParseName(std::span<const std::uint8_t> payload, std::string& name) {
  // A name is 1 to kMaxNameLength bytes with no control byte below 0x20 and no DEL; bytes from
  // 0x80 up pass, so the name is kept as raw bytes.
  if (payload.empty() || payload.size() > kMaxNameLength) return false;
  for (std::uint8_t c : payload) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  name.assign(reinterpret_cast<const char*>(payload.data()), payload.size());
  return true;
}

bool ParseParams(std::span<const std::uint8_t> payload, Theme& theme) {
  Reader reader(payload);
  std::uint16_t colourCount = 0;
  std::uint16_t metricCount = 0;
  if (!reader.U16(colourCount) || !reader.U16(metricCount)) return false;
  if (colourCount != kColourCount || metricCount != kMetricCount) return false;
  // Requiring the exact remaining size lets the unchecked U32 and U8 reads below rely on having
  // their bytes: 4 per colour and 1 per metric, with nothing left over.
  if (reader.Remaining() != std::size_t(kColourCount) * 4 + kMetricCount) return false;
  for (auto& colour : theme.colours) reader.U32(colour);
  for (int i = 0; i < kMetricCount; ++i) {
    std::uint8_t value = 0;
    reader.U8(value);
    // Each metric must lie within its own inclusive range in kMetricLimits.
    if (value < kMetricLimits[i].min || value > kMetricLimits[i].max) return false;
    theme.metrics[i] = value;
  }
  return true;
}

bool ParseBitmap(std::span<const std::uint8_t> payload, Theme& theme,
                 std::array<bool, kBitmapCount>& seen) {
  Reader reader(payload);
  std::uint8_t id = 0;
  std::uint8_t format = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::array<std::uint8_t, 4> margins{};
  // Fixed header of ten bytes: id, format, width and height as 16-bit little-endian values, then
  // four margin bytes.
  if (!reader.U8(id) || !reader.U8(format) || !reader.U16(width) || !reader.U16(height)) {
    return false;
  }
  for (auto& margin : margins) {
    if (!reader.U8(margin)) return false;
  }
  // seen rejects a second bitmap with the same id.
  if (id >= kBitmapCount || seen[id]) return false;
  if (format != static_cast<std::uint8_t>(ExpectedFormat(id))) return false;
  if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) return false;
  // Margins 0 and 2 are checked against the width and 1 and 3 against the height, summed as int so
  // they cannot wrap. Example: width 10 with margins 6 and 5 gives 11 > 10, which is rejected.
  if (margins[0] + margins[2] > width || margins[1] + margins[3] > height) return false;
  if ((id == kTitleActive || id == kTitleInactive) && height != kTitleBarHeight) return false;
  if (id == kGrain && (margins[0] | margins[1] | margins[2] | margins[3]) != 0) return false;

  Bitmap bitmap;
  bitmap.format = static_cast<PixelFormat>(format);
  bitmap.width = width;
  bitmap.height = height;
  for (int i = 0; i < 4; ++i) bitmap.margins[i] = margins[i];
  // At most 2048 * 2048 * 4, well inside size_t.
  const std::size_t pixelBytes = std::size_t(width) * height * bitmap.BytesPerPixel();
  // The pixels must fill the rest of the chunk exactly. Example: 3 by 2 at 4 bytes a pixel needs
  // 24 bytes.
  if (reader.Remaining() != pixelBytes) return false;
  std::span<const std::uint8_t> pixels;
  reader.Take(pixelBytes, pixels);
  bitmap.pixels.assign(pixels.begin(), pixels.end());
  theme.bitmaps[id] = std::move(bitmap);
  seen[id] = true;
  return true;
}

}  // namespace

SkinStatus ParseContent(std::span<const std::uint8_t> content, Theme& theme) {
  Reader reader(content);
  std::span<const std::uint8_t> magic;
  std::uint16_t version = 0;
  std::uint16_t chunkCount = 0;
  if (!reader.Take(4, magic) || !Equals(magic, kContentMagic)) return kSkinBadContent;
  if (!reader.U16(version) || version != kContentVersion) return kSkinBadContent;
  // Caps the chunk count before looping, so a large count in a short content ends on a failed Take
  // rather than running long.
  if (!reader.U16(chunkCount) || chunkCount > kMaxChunkCount) return kSkinBadContent;

  Theme decoded;
  bool haveName = false;
  bool haveParams = false;
  std::array<bool, kBitmapCount> seen{};
  try {
    for (std::uint16_t i = 0; i < chunkCount; ++i) {
      std::span<const std::uint8_t> tag;
      std::uint32_t size = 0;
      std::span<const std::uint8_t> payload;
      // Take fails when size is more than what is left, so a chunk can never reach past the end of
      // the content.
      if (!reader.Take(4, tag) || !reader.U32(size) || !reader.Take(size, payload)) {
        return kSkinBadContent;
      }
      // Chunks with other tags are read past and ignored. Info and params may appear once each,
      // and bitmaps once per id.
      if (Equals(tag, kTagInfo)) {
        if (haveName || !ParseName(payload, decoded.name)) return kSkinBadContent;
        haveName = true;
      } else if (Equals(tag, kTagParams)) {
        if (haveParams || !ParseParams(payload, decoded)) return kSkinBadContent;
        haveParams = true;
      } else if (Equals(tag, kTagBitmap)) {
        if (!ParseBitmap(payload, decoded, seen)) return kSkinBadContent;
      }
    }
  } catch (const std::bad_alloc&) {
    // Covers failed allocations for the name string and the pixel copies.
    return kSkinOutOfMemory;
  }
  // Bytes after the last chunk, or a missing name or params chunk, reject the content.
  if (reader.Remaining() != 0 || !haveName || !haveParams) return kSkinBadContent;
  // Every bitmap id from 0 to kBitmapCount - 1 must have appeared.
  if (!std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) return kSkinBadContent;
  // This is the only place the caller's theme changes.
  theme = std::move(decoded);
  return kSkinOk;
}

SkinStatus DecodeSkin(std::span<const std::uint8_t> file, Theme& theme) {
  if (file.empty()) return kSkinNoData;
  if (file.size() < kFileHeaderSize) {
    // Report a wrong magic as such even when the file is short.
    const std::size_t n = std::min<std::size_t>(file.size(), 4);
    // Compares only the bytes that exist. Example: a 3-byte file reading ".SH" gives
    // kSkinBadLength, while ".SX" gives kSkinBadMagic.
    if (!std::equal(file.begin(), file.begin() + n, kFileMagic.begin())) return kSkinBadMagic;
    return kSkinBadLength;
  }
  if (!Equals(file.subspan(0, 4), kFileMagic)) return kSkinBadMagic;
  if (!Equals(file.subspan(4, 2), kFileVersion)) return kSkinBadVersion;
  // The length is read from bytes 6 to 9 but tested only after the properties at bytes 10 to 14,
  // so wrong properties are reported before a bad length.
  const std::uint32_t length = Le32(file.data() + 6);
  if (!Equals(file.subspan(10, 5), kLzmaProperties)) return kSkinBadProperties;
  if (length < kContentHeaderSize || length > kMaxContentLength) return kSkinBadLength;

  std::vector<std::uint8_t> content;
  // The compressed stream starts right after the header, and DecodeLzma is asked for exactly
  // length bytes of content.
  switch (DecodeLzma(file.subspan(kFileHeaderSize), length, content)) {
    case LzmaResult::kOk: break;
    case LzmaResult::kTruncated: return kSkinTruncated;
    case LzmaResult::kCorrupt: return kSkinCorrupt;
    case LzmaResult::kOutOfMemory: return kSkinOutOfMemory;
  }
  return ParseContent(content, theme);
}

}  // namespace qv::skin
