/*
 * MemorySource serves reads from a byte view in memory, copying only what lies between the offset
 * and the view's end.
 */
#include "imaging/ImageSource.h"

#include <algorithm>
#include <cstring>

namespace qv::imaging {

std::size_t MemorySource::ReadAt(std::uint64_t offset, void* out, std::size_t count) {
  if (offset >= bytes_.size()) return 0;
  // Clamped to the bytes left: offset 90 of a 100-byte view with count 20 copies 10.
  std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
  std::memcpy(out, bytes_.data() + offset, n);
  return n;
}

}  // namespace qv::imaging
