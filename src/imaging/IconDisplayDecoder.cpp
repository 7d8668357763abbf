#include <cstring>

#include "base/ByteOrder.h"
#include "imaging/DisplayDecoders.h"

namespace qv::imaging {
namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size an entry's image gives itself: a PNG's IHDR, or the bitmap
// header's width and half its height (which counts the mask too).
bool ReadEntryImageSize(ByteView image, int& width, int& height) {
  std::int64_t w = 0, h = 0;
  if (image.size() >= 24 && std::memcmp(image.data(), kPngSignature, 8) == 0 &&
      std::memcmp(image.data() + 12, "IHDR", 4) == 0) {
    w = Be32(image.data() + 16);
    h = Be32(image.data() + 20);
  } else if (image.size() >= 40 && Le32(image.data()) >= 40) {
    w = Le32Signed(image.data() + 4);
    h = Le32Signed(image.data() + 8) / 2;
  } else {
    return false;
  }
  if (w < 1 || h < 1 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = int(w);
  height = int(h);
  return true;
}

// False when the entry's image is too short for the size it claims, so the
// toolkit's icon reader is never asked to reserve a picture that cannot be
// there: a bitmap needs its colour rows in full, a PNG at least what
// deflate's best ratio (1032 to 1) leaves of four bytes a pixel.
bool HoldsClaimedImage(ByteView image, int width, int height) {
  const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
  if (std::memcmp(image.data(), kPngSignature, 8) == 0) return pixels * 4 / 1032 <= image.size();
  const std::uint64_t headerSize = Le32(image.data());
  const unsigned bits = Le16(image.data() + 14);
  const std::uint64_t colorsUsed = Le32(image.data() + 32);
  const std::uint64_t palette = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) * 4 : 0;
  const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
  return headerSize + palette + stride * std::uint64_t(height) <= image.size();
}

}  // namespace

ImagingResult<> DecodeIconForDisplay(ByteView b, bool cursor, std::uint64_t maxPixels,
                                     DecodedPicture& out) {
  if (b.size() < kDirectoryHeaderSize) return Unexpected(ImagingError::Damaged);
  const unsigned count = Le16(b.data() + 4);
  // The first entry 32 pixels wide with more than 15 colours, else the last
  // entry read.
  const std::uint8_t* chosen = nullptr;
  for (unsigned i = 0; i < count; ++i) {
    std::size_t at = kDirectoryHeaderSize + i * kEntrySize;
    if (at + kEntrySize > b.size()) break;
    chosen = b.data() + at;
    if (chosen[0] == 32 && chosen[2] > 15) break;
  }
  if (!chosen) return Unexpected(ImagingError::Damaged);

  const std::uint64_t imageSize = Le32(chosen + 8), imageOffset = Le32(chosen + 12);
  if (imageSize == 0 || imageOffset + imageSize > b.size())
    return Unexpected(ImagingError::Damaged);
  ByteView image = b.subspan(std::size_t(imageOffset), std::size_t(imageSize));
  int width = 0, height = 0;
  if (!ReadEntryImageSize(image, width, height)) return Unexpected(ImagingError::Damaged);
  if (auto fits = FitsPixelBudget(std::uint64_t(width), std::uint64_t(height), maxPixels); !fits)
    return fits;
  if (!HoldsClaimedImage(image, width, height)) return Unexpected(ImagingError::Damaged);

  ByteBuffer file(kDirectoryHeaderSize + kEntrySize + image.size());
  PutLe16(file.data() + 2, cursor ? 2 : 1);
  PutLe16(file.data() + 4, 1);
  std::memcpy(file.data() + kDirectoryHeaderSize, chosen, kEntrySize);
  PutLe32(file.data() + kDirectoryHeaderSize + 12, kDirectoryHeaderSize + kEntrySize);
  std::memcpy(file.data() + kDirectoryHeaderSize + kEntrySize, image.data(), image.size());

  out.kind = cursor ? PictureKind::Cursor : PictureKind::Icon;
  out.iconFile = std::move(file);
  out.iconWidth = width;
  out.iconHeight = height;
  return {};
}

}  // namespace qv::imaging
