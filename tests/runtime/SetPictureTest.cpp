// What SetPicture says a picture box makes of the bytes: shown, or why not.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ResultChecks.h"
#include "RuntimeTestSupport.h"
#include "TestImages.h"

namespace qv {
namespace {

using namespace std::literals;

// One window with a single 120 by 90 picture box, which every case below feeds in turn.
const WindowLayout kWindow{.name = "SetPicture",
                           .caption = "Quorvane",
                           .outerWidth = 200,
                           .outerHeight = 200,
                           .position = WindowPosition::CentredOnScreen,
                           .controls = {ControlLayout{.kind = ControlKind::PictureBox,
                                                      .name = "框",
                                                      .rect = {0, 0, 120, 90},
                                                      .parent = "",
                                                      .text = ""}}};

// Copies the view's characters as bytes; the GIF case passes an "sv" literal so its embedded zero
// bytes stay in the buffer instead of ending the string.
ByteBuffer Bytes(std::string_view text) { return ByteBuffer(text.begin(), text.end()); }

// A BMP whose header claims the given size over the pixels of a small one.
ByteBuffer ClaimingBmpSize(ByteBuffer bmp, std::uint32_t width, std::uint32_t height) {
  // Writes each value little-endian, lowest byte first: width into header bytes 18 to 21, height
  // into 22 to 25, pixels untouched. For 30000 (0x7530) the bytes are 0x30, 0x75, 0, 0. The buffer
  // must be at least 26 bytes long.
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = std::uint8_t(width >> (8 * i));
    bmp[22 + i] = std::uint8_t(height >> (8 * i));
  }
  return bmp;
}

TEST(SetPicture, TellsShownFromEachReasonForAnEmptyBox) {
  ASSERT_TRUE(LoadWindow(kWindow));
  const PictureBoxRef box{&kWindow, "框"};
  // At 8 by 6 pixels, x * 30 reaches at most 210 and y * 40 at most 200, so no channel wraps past
  // a byte.
  const ByteBuffer good = test::MakeBmp24(8, 6, [](int x, int y) {
    return Rgb{std::uint8_t(x * 30), std::uint8_t(y * 40), 90};
  });
  struct Case {
    const char* what;
    ByteBuffer bytes;
    // The result ErrorOf must give for these bytes: kDone for a picture shown, otherwise the
    // failure carrying the PictureError that explains the empty box.
    std::optional<RuntimeError> shown;
  };
  const auto shown = test::kDone;
  const auto notShown = [](PictureError error) { return test::Failed(error); };
  // One box for all: each picture replaces the last, and so does what it says.
  const Case cases[] = {
      {"nothing", {}, notShown(PictureError::NoBytes)},
      {"a BMP", good, shown},
      {"text", Bytes("just some words, no picture"), notShown(PictureError::NotRecognised)},
      {"five bytes", Bytes("BM\x01\x02\x03"), notShown(PictureError::NotRecognised)},
      {"a BMP cut inside its header", ByteBuffer(good.begin(), good.begin() + 30),
       notShown(PictureError::Damaged)},
      {"a BMP claiming no width", ClaimingBmpSize(good, 0, 6), notShown(PictureError::Damaged)},
      {"a BMP claiming 30000 x 30000", ClaimingBmpSize(good, 30000, 30000),
       notShown(PictureError::OverBudget)},
      {"a GIF header and nothing else", Bytes("GIF89a\x10\x00\x10\x00junk"sv),
       notShown(PictureError::Damaged)},
      {"an icon directory and nothing else", ByteBuffer{0, 0, 1, 0, 1, 0, 32, 32},
       notShown(PictureError::Damaged)},
      {"a BMP again", good, shown},
  };
  // Order matters: the closing good BMP checks that a box left empty by failures shows a picture
  // again.
  for (const Case& c : cases) {
    EXPECT_EQ(test::ErrorOf(SetPicture(box, c.bytes)), c.shown) << c.what;
  }
  test::UnloadAll({&kWindow});
}

}  // namespace
}  // namespace qv
