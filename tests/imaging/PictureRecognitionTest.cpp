/*
 * Checks how RecognisePicture classifies a file from its first bytes, and that bytes which cannot
 * be decoded give no picture for display. The recognition cases pair each accepted signature with
 * near misses: a wrong PCX version or bit depth, an icon with zero entries or type 3, GIF 88a,
 * lower-case "bm", and buffers too short. Each near miss must give PictureKind::None. A PNG
 * signature is also not recognised here.
 */
#include <gtest/gtest.h>

#include "imaging/PictureDecoder.h"

namespace qv::imaging {
namespace {

// One signature case; the name labels a failure.
struct RecognitionCase {
  const char* name;
  ByteBuffer bytes;
  PictureKind kind;
};

TEST(PictureRecognition, FollowsTheSignatureTableInOrder) {
  // The BMP cases show that six bytes are enough and five are not. The two-byte JPEG start shows
  // that a signature alone is not enough either.
  const std::vector<RecognitionCase> cases = {
      {"bmp", {'B', 'M', 0, 0, 0, 0}, PictureKind::Bmp},
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, PictureKind::Jpeg},
      {"icon", {0, 0, 1, 0, 1, 0}, PictureKind::Icon},
      {"cursor", {0, 0, 2, 0, 3, 0}, PictureKind::Cursor},
      {"icon with no entries", {0, 0, 1, 0, 0, 0}, PictureKind::None},
      {"icon type 3", {0, 0, 3, 0, 1, 0}, PictureKind::None},
      {"gif87a", {'G', 'I', 'F', '8', '7', 'a'}, PictureKind::Gif},
      {"gif89a", {'G', 'I', 'F', '8', '9', 'a'}, PictureKind::Gif},
      {"gif88a", {'G', 'I', 'F', '8', '8', 'a'}, PictureKind::None},
      {"pcx 8 bit version 5", {0x0A, 5, 1, 8, 0, 0}, PictureKind::Pcx8},
      {"pcx 8 bit version 0", {0x0A, 0, 1, 8, 0, 0}, PictureKind::Pcx8},
      {"pcx 8 bit version 6", {0x0A, 6, 1, 8, 0, 0}, PictureKind::None},
      {"pcx 1 bit", {0x0A, 3, 1, 1, 0, 0}, PictureKind::Pcx1},
      {"pcx 1 bit version 5", {0x0A, 5, 1, 1, 0, 0}, PictureKind::None},
      {"pcx uncompressed", {0x0A, 5, 0, 8, 0, 0}, PictureKind::None},
      {"png", {0x89, 'P', 'N', 'G', '\r', '\n'}, PictureKind::None},
      {"bm in five bytes", {'B', 'M', 0, 0, 0}, PictureKind::None},
      {"jpeg in two bytes", {0xFF, 0xD8}, PictureKind::None},
      {"empty", {}, PictureKind::None},
      {"lower-case bm", {'b', 'm', 0, 0, 0, 0}, PictureKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(RecognisePicture(c.bytes), c.kind) << c.name;
}

TEST(PictureRecognition, UndecodableBytesGiveNoPicture) {
  // The buffers have no names, so a failure prints each one's size instead.
  for (ByteBuffer bytes : {ByteBuffer{}, ByteBuffer{'B', 'M', 1, 2, 3},
                           ByteBuffer{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                           ByteBuffer{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}})
    EXPECT_FALSE(DecodePictureForDisplay(bytes).has_value()) << bytes.size();
}

}  // namespace
}  // namespace qv::imaging
