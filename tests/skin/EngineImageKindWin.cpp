// On Windows: a 64-bit PE image marked as a DLL.
#include <gtest/gtest.h>

#include <cstring>

#include "EngineImageKind.h"
#include "base/ByteOrder.h"

namespace qv::skintest {

void ExpectLibraryOfThisSystem(ByteView image) {
  EXPECT_EQ(std::memcmp(image.data(), "MZ", 2), 0);
  const std::uint32_t pe = Le32(image.data() + 0x3C);
  ASSERT_LT(std::size_t(pe) + 24, image.size());
  EXPECT_EQ(std::memcmp(image.data() + pe, "PE\0\0", 4), 0);
  EXPECT_EQ(Le16(image.data() + pe + 4), 0x8664) << "x86-64";
  EXPECT_NE(Le16(image.data() + pe + 22) & 0x2000, 0) << "IMAGE_FILE_DLL";
}

}  // namespace qv::skintest
