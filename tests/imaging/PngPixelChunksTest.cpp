#include <gtest/gtest.h>
#include <png.h>

#include "HostilePictures.h"
#include "TestPictures.h"
#include "imaging/PngPixelChunks.h"

namespace qv::imaging {
namespace {

// The chunk types of a PNG, in order (the chunks are assumed well formed).
std::vector<std::string> ChunkTypes(const ByteBuffer& png) {
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    at += 12 + Be32(&png[at]);
  }
  return types;
}

TEST(PngPixelChunks, OnlyThePixelsChunksAreKeptAndTheyDecodeAlike) {
  // Text is dropped; a palette picture has nothing else to drop.
  const ByteBuffer bomb = test::MakeTextBombPng(3, 1 << 20);
  ASSERT_EQ(ChunkTypes(bomb),
            (std::vector<std::string>{"IHDR", "zTXt", "zTXt", "zTXt", "IDAT", "IEND"}));
  const ByteBuffer kept = KeepPngPixelChunks(bomb);
  EXPECT_EQ(ChunkTypes(kept), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  const ByteBuffer palette = test::MakePng(2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 1, 0});
  EXPECT_EQ(KeepPngPixelChunks(palette), palette) << "nothing to drop";

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, kept.data(), kept.size()));
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
  EXPECT_EQ(grey, std::vector<std::uint8_t>(64, 128));
}

TEST(PngPixelChunks, RefusesWhatDoesNotRunFromIhdrToIend) {
  const ByteBuffer png = test::MakeTextBombPng(1, 100);
  ByteBuffer noSignature = png;
  noSignature[1] = 'X';
  ByteBuffer textFirst = png;  // IHDR's type renamed: the first chunk is no header
  textFirst[12] = 'J';
  ByteBuffer overlong = png;  // the first chunk claims more than the file holds
  overlong[8] = 0x7F;
  const ByteBuffer cases[] = {
      noSignature, textFirst, overlong, ByteBuffer(png.begin(), png.end() - 12),  // no IEND
      ByteBuffer(png.begin(), png.begin() + 8), ByteBuffer{}};
  for (const ByteBuffer& bad : cases) EXPECT_TRUE(KeepPngPixelChunks(bad).empty()) << bad.size();
}

}  // namespace
}  // namespace qv::imaging
