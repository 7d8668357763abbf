// On Linux: an ELF shared object.
#include <gtest/gtest.h>

#include <cstring>

#include "EngineImageKind.h"

namespace qv::skintest {

void ExpectLibraryOfThisSystem(ByteView image) {
  EXPECT_EQ(std::memcmp(image.data(), "\x7F" "ELF", 4), 0);
  EXPECT_EQ(image[16], 3) << "ET_DYN";
}

}  // namespace qv::skintest
