// The embedded skins and engine image, as the program's constant data holds them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "EngineImageKind.h"
#include "SkinLengths.h"
#include "base/ByteBuffer.h"
#include "skin/SkinTable.h"

namespace qv {
namespace {

using skins::kSkinLengths;

// Each skin must be stored in its table slot with the stored form's leading 1, have the file
// length from kSkinLengths, and carry the skin signature, the declared content length and the
// fixed five bytes.
TEST(SkinTableTest, EveryEntryIsAStoredSkinOfItsTableSize) {
  // Skins are numbered from 1, so skin n sits at table index n - 1 and at kSkinLengths[n - 1].
  for (int n = 1; n <= kSkinCount; ++n) {
    SCOPED_TRACE("skin " + std::to_string(n));
    const std::uint8_t* stored = SkinTable[n - 1];
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Le32(stored), 1u) << "stored form starts with 1";
    const ByteView skin = StoredBytes(stored);
    ASSERT_EQ(skin.size(), kSkinLengths[n - 1].file);
    EXPECT_EQ(std::memcmp(skin.data(), ".SHE\x00\x03", 6), 0);
    // The content length is a little-endian 32-bit value in bytes 6 to 9, right after the six-byte
    // signature, and the fixed five bytes follow at offset 10.
    EXPECT_EQ(Le32(skin.data() + 6), kSkinLengths[n - 1].content);
    EXPECT_EQ(std::memcmp(skin.data() + 10, "\x5D\x00\x00\x80\x00", 5), 0);
  }
}

TEST(SkinTableTest, EntriesAreDistinct) {
  for (int a = 0; a < kSkinCount; ++a) {
    // Starting b at a + 1 compares each unordered pair once and never a skin with itself.
    for (int b = a + 1; b < kSkinCount; ++b) {
      const ByteView x = StoredBytes(SkinTable[a]), y = StoredBytes(SkinTable[b]);
      // The sizes are compared first, so memcmp only runs on views of equal length and never reads
      // past the shorter one.
      EXPECT_FALSE(x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0)
          << "skins " << a + 1 << " and " << b + 1 << " are the same";
    }
  }
}

TEST(SkinTableTest, EngineImageIsALibraryOfThisSystem) {
  ASSERT_NE(SkinEngineImage, nullptr);
  EXPECT_EQ(Le32(SkinEngineImage), 1u);
  const ByteView image = StoredBytes(SkinEngineImage);
  ASSERT_GT(image.size(), 64u);
  skintest::ExpectLibraryOfThisSystem(image);
}

// The build embeds the engine built from the same sources.
TEST(SkinTableTest, EngineImageIsTheBuiltEngine) {
  std::ifstream in(QV_BUILT_ENGINE, std::ios::binary);
  ASSERT_TRUE(in) << QV_BUILT_ENGINE;
  // The whole file is read as raw bytes; binary mode leaves line ends unchanged.
  const ByteBuffer built(std::istreambuf_iterator<char>(in), {});
  const ByteView image = StoredBytes(SkinEngineImage);
  EXPECT_TRUE(built == ByteBuffer(image.begin(), image.end()))
      << "built " << built.size() << " bytes, embedded " << image.size();
}

}  // namespace
}  // namespace qv
