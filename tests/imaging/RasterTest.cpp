// A picture's bytes grow without being zeroed only where a decoder writes
// every one of them; every other growth reads as zero, whatever the memory
// held before.
#include <gtest/gtest.h>

#include <algorithm>

#include "imaging/Raster.h"

namespace qv::imaging {
namespace {

bool AllZero(const PixelBytes& bytes, std::size_t from) {
  return std::all_of(bytes.begin() + std::ptrdiff_t(from), bytes.end(),
                     [](std::uint8_t b) { return b == 0; });
}

TEST(Raster, GrowthReadsAsZeroUnlessADecoderWritesIt) {
  // The capacity keeps the old bytes past a shrink: growing again must not
  // bring them back.
  PixelBytes bytes(4096, 0xAB);
  bytes.resize(16);
  ASSERT_TRUE(TryResize(bytes, 4096));
  EXPECT_TRUE(
      std::all_of(bytes.begin(), bytes.begin() + 16, [](std::uint8_t b) { return b == 0xAB; }));
  EXPECT_TRUE(AllZero(bytes, 16));

  Raster raster;
  raster.pixels.assign(64 * 64 * 4, 0xCD);
  raster.pixels.clear();
  ASSERT_TRUE(AllocateRaster(raster, 64, 64, 4));
  EXPECT_EQ(raster.pixels.size(), 64u * 64 * 4);
  EXPECT_TRUE(AllZero(raster.pixels, 0));

  raster.pixels.assign(64 * 64 * 4, 0xCD);
  raster.pixels.clear();
  ASSERT_TRUE(AllocateRaster(raster, 64, 64, 4, NewBytes::WrittenByDecoder));
  EXPECT_EQ(raster.pixels.size(), 64u * 64 * 4);
}

TEST(Raster, RefusesSizesThatCannotBeHeld) {
  PixelBytes bytes;
  EXPECT_FALSE(TryResize(bytes, UINT64_MAX));
  Raster raster;
  EXPECT_FALSE(AllocateRaster(raster, 0, 5, 3));
  EXPECT_FALSE(AllocateRaster(raster, 1 << 30, 1 << 30, 4));
}

}  // namespace
}  // namespace qv::imaging
