/*
 * Checks how DecodePictureForDisplay handles icons, cursors, PCX and GIF. For an icon or cursor it
 * picks one directory entry and returns it repackaged as a one-entry file in iconFile, with the
 * entry's size in iconWidth and iconHeight; the tests find which entry was picked through
 * ChosenIndex and check the repackaged directory field by field. The PCX tests compare decoded RGB
 * against values computed here from the same indices, palette or colours. A GIF is only recognised
 * and yields no pixels.
 */
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "base/ByteOrder.h"
#include "imaging/PictureDecoder.h"

namespace qv::imaging {
namespace {

using test::IconEntry;
using test::MakeIcon;

// The entry index a one-entry file holds: the blue of its first pixel.
int ChosenIndex(const DecodedPicture& picture) {
  const ByteBuffer& f = picture.iconFile;
  // The image offset is at bytes 12 to 15 of the single 16-byte entry, which follows the 6-byte
  // directory header; the next line adds 40 to skip the image's 40-byte header and reach the first
  // pixel byte.
  std::uint32_t offset = Le32(f.data() + 6 + 12);
  return f[offset + 40];
}

struct IconCase {
  const char* name;
  std::vector<IconEntry> entries;
  // chosen is the expected entry index; width and height are what the picked entry's image header
  // declares.
  int chosen, width, height;
};

// As the case names spell out, the rule is to take the first entry that is 32 wide with more than
// 15 colours, and otherwise the last entry.
TEST(DisplayIcon, ChoosesTheEntryByTheDirectoryRule) {
  const std::vector<IconCase> cases = {
      {"one entry", {{16, 0, 16, 16}}, 0, 16, 16},
      {"first 32-wide with over 15 colours",
       {{16, 0, 16, 16}, {32, 16, 32, 32}, {32, 255, 32, 32}},
       1,
       32,
       32},
      {"32 wide with 15 colours does not count", {{32, 15, 32, 32}, {48, 0, 48, 48}}, 1, 48, 48},
      {"none qualifies: the last", {{16, 0, 16, 16}, {48, 0, 48, 48}, {24, 0, 24, 24}}, 2, 24, 24},
      {"size from the image's own header", {{32, 16, 20, 40}}, 0, 20, 40},
  };
  // Every case runs as both an icon and a cursor, and the type word must carry through to the
  // repackaged file.
  for (bool cursor : {false, true})
    for (const auto& c : cases) {
      auto picture = DecodePictureForDisplay(MakeIcon(c.entries, cursor));
      ASSERT_TRUE(picture) << c.name;
      EXPECT_EQ(picture->kind, cursor ? PictureKind::Cursor : PictureKind::Icon);
      EXPECT_EQ(ChosenIndex(*picture), c.chosen) << c.name;
      EXPECT_EQ(picture->iconWidth, c.width) << c.name;
      EXPECT_EQ(picture->iconHeight, c.height) << c.name;
      // A one-entry file of the same type, its image right after the entry.
      const ByteBuffer& f = picture->iconFile;
      ASSERT_GE(f.size(), 22u + 40);
      EXPECT_EQ(Le16(f.data()), 0);
      EXPECT_EQ(Le16(f.data() + 2), cursor ? 2 : 1);
      EXPECT_EQ(Le16(f.data() + 4), 1);
      // 22 is the 6-byte header plus one 16-byte entry, so the image starts right after the
      // directory.
      EXPECT_EQ(Le32(f.data() + 6 + 12), 22u);
      // The entry's size field, at bytes 8 to 11, must equal everything after the directory.
      EXPECT_EQ(Le32(f.data() + 6 + 8), f.size() - 22);
    }
}

TEST(DisplayIcon, PngEntryTakesItsSizeFromIhdr) {
  auto picture = DecodePictureForDisplay(MakeIcon({{16, 0, 16, 16}, {0, 0, 256, 256, true}}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->iconWidth, 256);
  EXPECT_EQ(picture->iconHeight, 256);
  // 0x89 followed by 'P' begins the PNG signature, so the PNG entry is copied as is, starting at
  // offset 22.
  EXPECT_EQ(picture->iconFile[22], 0x89);
  EXPECT_EQ(picture->iconFile[23], 'P');
}

TEST(DisplayIcon, BrokenDirectoriesGiveNoPicture) {
  ByteBuffer good = MakeIcon({{32, 16, 32, 32}});
  ByteBuffer pastEnd = good;
  // Bytes 8 and 9 are the low half of the entry's image size, making it far larger than the file.
  pastEnd[6 + 8] = 0xFF, pastEnd[6 + 9] = 0xFF;      // image size past the file
  // The header claims 3 entries, but only two bytes follow it, less than one 16-byte entry.
  ByteBuffer noEntries = {0, 0, 1, 0, 3, 0, 32, 0};  // count 3, no entry fits
  ByteBuffer tinyImage = good;
  // An image size of 10 is smaller than the 40-byte header the image must begin with.
  tinyImage[6 + 8] = 10, tinyImage[6 + 9] = 0, tinyImage[6 + 10] = 0, tinyImage[6 + 11] = 0;
  ByteBuffer zeroHeight = good;
  zeroHeight[22 + 8] = 1, zeroHeight[22 + 9] = 0;  // header height 1: half is 0
  for (const ByteBuffer& bytes : {pastEnd, noEntries, tinyImage, zeroHeight})
    EXPECT_FALSE(DecodePictureForDisplay(bytes));
  // A directory that promises more entries than fit: the last one read.
  ByteBuffer overCount = good;
  // The count now claims 9 entries while only one is present, and the test still expects a
  // picture.
  overCount[4] = 9;
  auto picture = DecodePictureForDisplay(overCount);
  EXPECT_TRUE(picture);
}

std::vector<std::uint8_t> Rgb(const std::vector<std::uint32_t>& colours) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t c : colours)
    out.insert(out.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  return out;
}

TEST(DisplayPcx, DecodesEightBitOneBitAndColour) {
  const int w = 70, h = 3;  // runs longer than 63 and lines of odd width
  std::vector<std::uint32_t> indices(w * h), mono(w * h), colours(w * h);
  std::vector<std::uint32_t> palette(256);
  // The multiplier spreads the 256 entries over distinct colours, and the mask keeps them within
  // 24 bits.
  for (int i = 0; i < 256; ++i) palette[i] = std::uint32_t(i) * 0x010203u & 0xFFFFFF;
  for (int i = 0; i < w * h; ++i) {
    indices[i] = i < 100 ? 0xC5 : std::uint32_t(i % 256);
    mono[i] = (i / 3) % 2;
    // Each byte of 0xC0C1C2 is also 0xC0 or above, which exercises the same escaping in each
    // colour plane.
    colours[i] = i < 80 ? 0xC0C1C2 : std::uint32_t(i) * 0x030507u & 0xFFFFFF;
  }
  std::vector<std::uint32_t> expected8, expected1;
  for (int i = 0; i < w * h; ++i) {
    expected8.push_back(palette[indices[i]]);
    // For 1-bit pictures, 1 shows as white and 0 as black.
    expected1.push_back(mono[i] ? 0xFFFFFF : 0);
  }
  struct {
    const char* name;
    ByteBuffer bytes;
    PictureKind kind;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"8 bit", test::MakePcx(w, h, 8, 1, indices, palette), PictureKind::Pcx8, expected8},
      {"1 bit", test::MakePcx(w, h, 1, 1, mono), PictureKind::Pcx1, expected1},
      {"24 bit", test::MakePcx(w, h, 8, 3, colours), PictureKind::Pcx8, colours},
  };
  for (const auto& c : cases) {
    auto picture = DecodePictureForDisplay(c.bytes);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->kind, c.kind);
    EXPECT_EQ(picture->image.width, w);
    EXPECT_EQ(picture->image.height, h);
    EXPECT_EQ(test::Bytes(picture->image.pixels), Rgb(c.expected)) << c.name;
  }
}

TEST(DisplayPcx, RefusesCutShortAndImpossibleHeaders) {
  std::vector<std::uint32_t> mono(16 * 4, 1);
  ByteBuffer good = test::MakePcx(16, 4, 1, 1, mono);
  ByteBuffer cut(good.begin(), good.end() - 3);
  ByteBuffer inverted = good;
  // Byte 4 is the low byte of xmin; 20 puts it past xmax, which is 15 for a 16-pixel-wide picture.
  inverted[4] = 20;  // xmin past xmax
  ByteBuffer narrowLines = good;
  // Byte 66 is the bytes-per-line field; 16 one-bit pixels need 2.
  narrowLines[66] = 1;  // one byte a line for 16 pixels
  // 100 bytes stop inside the 128-byte PCX header.
  ByteBuffer headerOnly(good.begin(), good.begin() + 100);
  for (const ByteBuffer& bytes : {cut, inverted, narrowLines, headerOnly})
    EXPECT_FALSE(DecodePictureForDisplay(bytes));
}

TEST(DisplayGif, IsRecognisedForThePlayer) {
  auto picture = DecodePictureForDisplay(test::MakeGif());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::Gif);
  // A GIF is only identified; its pixels are left empty in the result.
  EXPECT_TRUE(picture->image.pixels.empty());
}

}  // namespace
}  // namespace qv::imaging
