#pragma once
// Small in-memory pictures for picture box tests.
#include <cstdint>
#include <functional>
#include <vector>

#include "TestPictures.h"
#include "base/ByteBuffer.h"
#include "runtime/WindowLayout.h"

namespace qv::test {

// A 24-bit bottom-up BMP file image whose pixel (x, y), y from the top, is colour(x, y).
inline ByteBuffer MakeBmp24(int w, int h, const std::function<Rgb(int, int)>& colour) {
  std::vector<std::uint32_t> values;
  values.reserve(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = colour(x, y);
      values.push_back(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  }
  return imaging::test::MakeBmp(w, h, values, imaging::test::BmpOptions());  // 24 bits
}

}  // namespace qv::test
