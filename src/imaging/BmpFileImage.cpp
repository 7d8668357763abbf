#include "imaging/BmpFileImage.h"
#include "base/BmpRows.h"

#include <bit>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"

namespace qv::imaging {

namespace {

constexpr std::uint32_t kHeadersSize = 54;

// The file image with its headers written and every pixel row zero, or empty
// when the size overflows; `stride` is set to the stored row's bytes.
ByteBuffer StartFileImage(int width, int height, long long& stride) {
  stride = (long long)BmpRowStride(std::uint64_t(width), 24);
  const long long imageSize = stride * height;
  if (imageSize > 0xFFFFFFFFLL - kHeadersSize) return {};

  ByteBuffer file;
  try {
    file.assign(std::size_t(kHeadersSize + imageSize), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  PutLe32(p + 2, std::uint32_t(kHeadersSize + imageSize));
  PutLe32(p + 10, kHeadersSize);
  PutLe32(p + 14, 40);
  PutLe32(p + 18, std::uint32_t(width));
  PutLe32(p + 22, std::uint32_t(height));
  PutLe16(p + 26, 1);
  PutLe16(p + 28, 24);
  PutLe32(p + 34, std::uint32_t(imageSize));
  // Compression, resolution and colour counts stay 0.
  return file;
}

// Copies `count` words 0xFFRRGGBB as blue-green-red bytes. In little-endian
// memory a word already is blue, green, red and 0xFF: every word but the last
// is copied whole, its fourth byte overwritten by the next pixel, so nothing
// is written past the row's last pixel.
void CopyWordsAsBlueGreenRed(const std::uint8_t* src, std::uint8_t* dst, int count) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 1 < count; ++x, src += 4, dst += 3) std::memcpy(dst, src, 4);
  }
  for (; x < count; ++x, src += 4, dst += 3) {
    std::uint32_t word;
    std::memcpy(&word, src, sizeof word);
    dst[0] = std::uint8_t(word);
    dst[1] = std::uint8_t(word >> 8);
    dst[2] = std::uint8_t(word >> 16);
  }
}

// Stores each top-down source row bottom-up with `copyRow(source, target)`.
template <typename CopyRow>
ByteBuffer BuildFileImage(int width, int height, const std::uint8_t* topDown,
                          long long sourceStride, int sourcePixelBytes, CopyRow copyRow) {
  if (width < 1 || height < 1 || !topDown || sourceStride < (long long)sourcePixelBytes * width)
    return {};
  long long stride = 0;
  ByteBuffer file = StartFileImage(width, height, stride);
  if (file.empty()) return {};
  for (int y = 0; y < height; ++y) {
    copyRow(topDown + (long long)(height - 1 - y) * sourceStride,
            file.data() + kHeadersSize + (long long)y * stride);
  }
  return file;
}

}  // namespace

ByteBuffer BuildBmpFileImage(int width, int height, const std::uint8_t* rgbTopDown,
                             long long rgbStride) {
  return BuildFileImage(width, height, rgbTopDown, rgbStride, 3,
                        [width](const std::uint8_t* src, std::uint8_t* dst) {
                          CopySwappingRedBlue(src, dst, std::size_t(width));
                        });
}

ByteBuffer BuildBmpFileImageFromWords(int width, int height, const std::uint8_t* wordsTopDown,
                                      long long wordStride) {
  return BuildFileImage(width, height, wordsTopDown, wordStride, 4,
                        [width](const std::uint8_t* src, std::uint8_t* dst) {
                          CopyWordsAsBlueGreenRed(src, dst, width);
                        });
}

}  // namespace qv::imaging
