// A fresh large picture buffer is handed to the system's preparer before it
// is filled; without a preparer the codecs only allocate.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/Raster.h"
#include "imaging/SystemServices.h"

namespace qv::imaging {
namespace {

// One call to the preparer: the block's address and the size it was given.
struct Prepared {
  void* data;
  std::size_t size;
};
// Record is a free function, so the calls it sees are kept in this file-level vector. The vector
// is cleared in SetUp and again before each case.
std::vector<Prepared> prepared;

void Record(void* data, std::size_t size) { prepared.push_back({data, size}); }

class LargeBlockPreparerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prepared.clear();
    SetLargeBlockPreparer(Record);
  }
  // Removing the preparer keeps tests that run later from recording into this vector.
  void TearDown() override { SetLargeBlockPreparer(nullptr); }
};

// 256 << 10 is 262144 bytes. It is the smallest size the cases expect to be prepared; one byte
// less is not.
constexpr std::uint64_t kLarge = std::uint64_t(256) << 10;

TEST_F(LargeBlockPreparerTest, OnlyAFreshLargeBlockIsPrepared) {
  struct Case {
    const char* what;
    std::size_t before;
    std::uint64_t size;
    bool resized, prepared;
  } cases[] = {
      {"large and fresh", 0, 6000 * 4000 * 3, true, true},
      {"just large enough", 0, kLarge, true, true},
      {"just too small", 0, kLarge - 1, true, false},
      {"grown from a filled block", 1, kLarge * 4, true, false},
      {"more than can be had", 0, std::uint64_t(1) << 62, false, false},
  };
  // Each case starts from c.before bytes. A non-empty buffer is not prepared even when grown
  // fourfold past kLarge. A size of 1 << 62 fails to resize and prepares nothing.
  for (const Case& c : cases) {
    prepared.clear();
    std::vector<std::uint8_t> buffer(c.before);
    EXPECT_EQ(TryResize(buffer, c.size), c.resized) << c.what;
    ASSERT_EQ(prepared.size(), c.prepared ? 1u : 0u) << c.what;
    if (c.prepared) {
      EXPECT_EQ(prepared[0].data, buffer.data()) << c.what;
      EXPECT_EQ(prepared[0].size, c.size) << c.what;
    }
  }
}

TEST_F(LargeBlockPreparerTest, RastersAreAllocatedWithOrWithoutAPreparer) {
  Raster raster;
  // 1000 * 500 * 3 = 1,500,000 bytes is above kLarge, so one call is recorded. Once the preparer
  // is removed, the same allocation still succeeds and the count stays at one.
  ASSERT_TRUE(AllocateRaster(raster, 1000, 500, 3));
  EXPECT_EQ(prepared.size(), 1u);
  SetLargeBlockPreparer(nullptr);
  Raster plain;
  ASSERT_TRUE(AllocateRaster(plain, 1000, 500, 3));
  EXPECT_EQ(plain.pixels.size(), 1000u * 500 * 3);
  EXPECT_EQ(prepared.size(), 1u);
}

}  // namespace
}  // namespace qv::imaging
