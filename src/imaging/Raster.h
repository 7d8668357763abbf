#pragma once
// A decoded picture: top row first, rows packed, 1 (grey) or 3 (red, green,
// blue) bytes a pixel, or 4 for a picture decoded for drawing: one 32-bit
// word 0xFFRRGGBB a pixel in the machine's byte order, the form a 32-bit RGB
// surface and its smooth scaling take as they are. Plus the size checks every
// decoder applies first.
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "imaging/ImagingError.h"

namespace qv::imaging {

// Leaves the bytes a vector grows by as they are, so that a decoder that
// writes every byte of a large picture does not pay for zeroing it first.
// Every other growth of a picture's bytes zeroes them explicitly (TryResize).
template <typename T>
struct GrowWithoutZeroing : std::allocator<T> {
  GrowWithoutZeroing() = default;
  template <typename U>
  GrowWithoutZeroing(const GrowWithoutZeroing<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

using PixelBytes = std::vector<std::uint8_t, GrowWithoutZeroing<std::uint8_t>>;

struct Raster {
  int width = 0;
  int height = 0;
  int components = 0;
  PixelBytes pixels;
  // The picture's own size: larger than width x
  // height when a JPEG was decoded at a smaller scale for drawing.
  int ownWidth = 0;
  int ownHeight = 0;
};

// True when width x height is a positive size of at most maxPixels pixels.
inline bool WithinPixelBudget(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels) {
  if (width == 0 || height == 0 || width > maxPixels || height > maxPixels) return false;
  return width <= maxPixels / height;
}

// WithinPixelBudget with the reason: OverBudget for a picture refused for its
// size alone, Damaged for one that claims no pixels.
inline ImagingResult<> FitsPixelBudget(std::uint64_t width, std::uint64_t height,
                                       std::uint64_t maxPixels) {
  if (WithinPixelBudget(width, height, maxPixels)) return {};
  return Unexpected(width > 0 && height > 0 ? ImagingError::OverBudget : ImagingError::Damaged);
}

// The most bytes a reader may hold at once for a picture within maxPixels:
// four bytes a pixel (the widest form any reader keeps, RGBA), plus room for
// a codec's row buffers and tables.
inline std::uint64_t PictureByteBudget(std::uint64_t maxPixels) {
  constexpr std::uint64_t kHeadroom = std::uint64_t(64) << 20;
  if (maxPixels > (UINT64_MAX - kHeadroom) / 4) return UINT64_MAX;
  return maxPixels * 4 + kHeadroom;
}


// Resizes without throwing, new bytes zero; false when the memory cannot be
// reserved.
bool TryResize(std::vector<std::uint8_t>& buffer, std::uint64_t size);
bool TryResize(PixelBytes& buffer, std::uint64_t size);

// Whether a raster's new bytes are zeroed: left as they are only for a
// decoder that writes every one of them before the raster is used.
enum class NewBytes { Zero, WrittenByDecoder };

// Sizes the raster for width x height x components; false when it cannot.
bool AllocateRaster(Raster& raster, int width, int height, int components,
                    NewBytes newBytes = NewBytes::Zero);

}  // namespace qv::imaging
