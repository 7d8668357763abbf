// The 33 committed skins: lengths, headers, and that each decodes in full.
#include <gtest/gtest.h>

#include "SkinFiles.h"
#include "SkinLengths.h"
#include "format/SkinDecoder.h"
#include "format/SkinFormat.h"

namespace qv::skin {
namespace {

using skins::kSkinCount;
using skins::kSkinLengths;

class CommittedSkinTest : public ::testing::TestWithParam<int> {};

TEST_P(CommittedSkinTest, HasItsLengthsHeaderAndDecodes) {
  const int number = GetParam();
  const auto bytes = test::CommittedSkin(number);
  const skins::SkinLengths& expected = kSkinLengths[number - 1];
  ASSERT_EQ(bytes.size(), expected.file);
  const std::uint8_t header[10] = {0x2E, 0x53, 0x48, 0x45, 0x00, 0x03,
                                   0x5D, 0x00, 0x00, 0x80};
  // Bytes 6 to 9 are skipped between the two checks because they hold the declared content length,
  // which is checked below.
  EXPECT_TRUE(std::equal(header, header + 6, bytes.begin()));
  EXPECT_TRUE(std::equal(header + 6, header + 10, bytes.begin() + 10));
  EXPECT_EQ(bytes[14], 0x00);
  // The length is assembled little-endian: bytes 10 20 00 00 give 0x2010, that is 8208.
  const std::uint32_t declared = std::uint32_t(bytes[6]) | std::uint32_t(bytes[7]) << 8 |
                                 std::uint32_t(bytes[8]) << 16 | std::uint32_t(bytes[9]) << 24;
  EXPECT_EQ(declared, expected.content);

  Theme theme;
  // ASSERT ends this case on a decode failure, so the checks below only ever see a decoded theme.
  ASSERT_EQ(DecodeSkin(bytes, theme), kSkinOk);
  EXPECT_FALSE(theme.name.empty());
  EXPECT_EQ(theme.bitmaps[kTitleActive].height, kTitleBarHeight);
  for (const Bitmap& bitmap : theme.bitmaps) {
    // Each bitmap's pixel buffer must be exactly width x height x bytes per pixel: a 10 x 4 bitmap
    // at 4 bytes a pixel holds 160.
    EXPECT_EQ(bitmap.pixels.size(),
              std::size_t(bitmap.width) * bitmap.height * bitmap.BytesPerPixel());
  }
}

// Range excludes its end, so kSkinCount + 1 makes the parameters run from 1 to kSkinCount, the
// same 1-based numbering that kSkinLengths[number - 1] uses.
INSTANTIATE_TEST_SUITE_P(AllSkins, CommittedSkinTest, ::testing::Range(1, kSkinCount + 1));

// Every skin is its own design: no two share a name or their colours.
TEST(CommittedSkins, AreDistinctDesigns) {
  std::vector<Theme> themes(kSkinCount);
  // Any skin that fails to decode ends the test before the pairwise checks.
  for (int n = 1; n <= kSkinCount; ++n) ASSERT_EQ(DecodeSkin(test::CommittedSkin(n), themes[n - 1]), kSkinOk);
  for (int a = 0; a < kSkinCount; ++a) {
    for (int b = a + 1; b < kSkinCount; ++b) {
      EXPECT_NE(themes[a].name, themes[b].name) << a + 1 << " and " << b + 1;
      EXPECT_NE(themes[a].colours, themes[b].colours) << a + 1 << " and " << b + 1;
      EXPECT_NE(themes[a].bitmaps[kButtonNormal].pixels, themes[b].bitmaps[kButtonNormal].pixels)
          << a + 1 << " and " << b + 1;
    }
  }
}

}  // namespace
}  // namespace qv::skin
