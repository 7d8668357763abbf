#pragma once
// The fixture of the "保存图片" suites: the two files on drives D and C, the
// save answering its message, and the reference encoder's JPEG.
#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "TempDrives.h"
#include "compose/Handlers.h"

namespace qv::test {

inline constexpr std::size_t kBmpLength = 616758;
inline const std::string kSaved = "以保存到D盘内";

class SaveComposedPictureTest : public StageFixture {
 protected:
  std::string BmpPath() const { return drives.Host('D', "1.bmp"); }
  std::string JpegPath() const { return drives.Host('C', "1.jpg"); }
  std::string Bmp() const { return TempDrives::ReadHostFile(BmpPath()); }
  std::string Jpeg() const { return TempDrives::ReadHostFile(JpegPath()); }

  // Saves, answering the message; returns the messages shown.
  std::vector<MessageCatcher::Seen> Save(std::function<void(QMessageBox&)> whileShown = {}) {
    MessageCatcher catcher;
    catcher.whileShown = std::move(whileShown);
    SaveComposedPicture();
    return catcher.seen;
  }
  std::string SaveMessage() {
    const auto seen = Save();
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? "" : seen.front().text;
  }

  // The reference encoder's output at the save's quality.
  std::string ReferenceJpeg(const std::string& bmp) { return StageFixture::ReferenceJpeg(bmp, 30); }

  // True when a 352 x 584 bottom-up BMP holds exactly the image's pixels.
  static ::testing::AssertionResult BmpShows(const std::string& bmp, const QImage& image) {
    if (bmp.size() != kBmpLength) return ::testing::AssertionFailure() << "length " << bmp.size();
    if (image.size() != QSize(352, 584)) {
      return ::testing::AssertionFailure() << "image " << image.width() << "x" << image.height();
    }
    int differing = 0;
    for (int row = 0; row < 584; ++row) {
      const auto* line =
          reinterpret_cast<const std::uint8_t*>(bmp.data()) + 54 + std::size_t(583 - row) * 1056;
      for (int x = 0; x < 352; ++x) {
        const QRgb p = image.pixel(x, row);
        if (line[3 * x] != qBlue(p) || line[3 * x + 1] != qGreen(p) || line[3 * x + 2] != qRed(p)) {
          ++differing;
        }
      }
    }
    if (differing != 0) return ::testing::AssertionFailure() << differing << " pixels differ";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace qv::test
