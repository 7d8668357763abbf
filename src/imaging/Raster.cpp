#include "imaging/Raster.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "imaging/SystemServices.h"

namespace qv::imaging {
namespace {

// A fresh block from this size on is handed to the system's preparer before
// it is filled: faulting a decoded picture in page by page can cost more than
// decoding it.
constexpr std::size_t kLargeBlock = std::size_t(256) << 10;

// Resizes without throwing; new bytes zero unless `newBytes` says otherwise
// (a PixelBytes buffer then leaves them as they are).
template <typename Buffer>
bool Resize(Buffer& buffer, std::uint64_t size, NewBytes newBytes) {
  if (size > buffer.max_size()) return false;
  const std::size_t before = buffer.size();
  try {
    if (buffer.empty() && size > buffer.capacity()) {
      buffer.reserve(std::size_t(size));
      if (size >= kLargeBlock) PrepareLargeBlock(buffer.data(), std::size_t(size));
    }
    buffer.resize(std::size_t(size));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  if constexpr (std::is_same_v<Buffer, PixelBytes>) {
    if (newBytes == NewBytes::Zero && size > before)
      std::memset(buffer.data() + before, 0, std::size_t(size) - before);
  }
  return true;
}

}  // namespace

bool TryResize(std::vector<std::uint8_t>& buffer, std::uint64_t size) {
  return Resize(buffer, size, NewBytes::Zero);
}

bool TryResize(PixelBytes& buffer, std::uint64_t size) {
  return Resize(buffer, size, NewBytes::Zero);
}

bool AllocateRaster(Raster& raster, int width, int height, int components, NewBytes newBytes) {
  if (width < 1 || height < 1 || components < 1) return false;
  raster.width = width;
  raster.height = height;
  raster.components = components;
  raster.ownWidth = width;
  raster.ownHeight = height;
  return Resize(raster.pixels,
                std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(components), newBytes);
}

}  // namespace qv::imaging
