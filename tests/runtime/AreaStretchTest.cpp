// The picture box's own shrinking stretch of 24-bit pixels against the
// toolkit's smooth scaling of the same picture as a 32-bit RGB image, byte
// for byte: the saved pictures depend on every byte of it.
#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "imaging/AreaStretch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qv {
namespace {

enum class Pixels { Random, Gradient, White, Stripes };

QImage MakeImage(int width, int height, Pixels pixels) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(std::uint32_t(width * 7919 + height));
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (pixels) {
        case Pixels::Random: line[x] = 0xff000000u | (random() & 0xffffff); break;
        case Pixels::Gradient:
          line[x] = qRgb(x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height));
          break;
        case Pixels::White: line[x] = 0xffffffffu; break;
        case Pixels::Stripes: line[x] = ((x / 3 + y / 2) % 2) ? 0xffffffffu : 0xff000000u; break;
      }
    }
  }
  return image;
}

// The picture's red, green and blue bytes, `padding` pixels more to a row
// than it holds, as in a cut-out of a picture.
struct RgbRows {
  std::vector<std::uint8_t> bytes;
  std::size_t stride = 0;
};

RgbRows RgbOf(const QImage& image, int padding) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  RgbRows rows;
  rows.stride = std::size_t(image.width() + padding) * 3;
  rows.bytes.assign(rows.stride * std::size_t(image.height()), 0x5a);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(rows.bytes.data() + std::size_t(y) * rows.stride, rgb.constScanLine(y),
                std::size_t(image.width()) * 3);
  return rows;
}

// First differing pixel, or "" when the pictures are the same.
std::string FirstDifference(const QImage& expected, const std::vector<std::uint32_t>& actual) {
  for (int y = 0; y < expected.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    for (int x = 0; x < expected.width(); ++x) {
      const std::uint32_t ours = actual[std::size_t(y) * std::size_t(expected.width()) + x];
      if (line[x] != ours)
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": Qt " +
               QString::number(line[x], 16).toStdString() + ", ours " +
               QString::number(ours, 16).toStdString();
    }
  }
  return "";
}

TEST(AreaStretch, GivesTheToolkitsSmoothShrinkByteForByte) {
  struct Case {
    int fromWidth, fromHeight, toWidth, toHeight;
    int padding = 0;
  };
  const Case cases[] = {
      {1920, 1080, 352, 584},  // a film frame in the stage's picture area
      {3840, 2160, 352, 584},  // 4K
      {3000, 2000, 352, 584},  // a 24-megapixel photo decoded at half its size
      {1500, 1000, 352, 584},  // ... and at a quarter
      {1080, 1920, 352, 584},  // portrait
      {2000, 3000, 352, 584},
      {1025, 1024, 352, 584},  // just over a megapixel
      {1024, 1024, 1023, 1023},  // barely smaller
      {997, 641, 353, 583},      // odd ratios
      {701, 509, 700, 508},
      {5000, 3, 7, 2},
      {2, 5000, 1, 584},  // one pixel wide
      {5000, 2, 352, 1},  // one pixel tall
      {3, 3, 2, 2},
      {1920, 1080, 1, 1},
      {2, 2, 1, 1},
      {704, 1168, 352, 584},  // exact halves
      {1923, 1087, 352, 584, 5},  // rows wider than the picture
  };
  for (const Case& c : cases) {
    for (Pixels pixels : {Pixels::Random, Pixels::Gradient, Pixels::White, Pixels::Stripes}) {
      SCOPED_TRACE(std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " -> " +
                   std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight) + ", pixels " +
                   std::to_string(int(pixels)));
      const QImage words = MakeImage(c.fromWidth, c.fromHeight, pixels);
      const QImage expected = words.scaled(c.toWidth, c.toHeight, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
      ASSERT_EQ(expected.format(), QImage::Format_RGB32);
      const RgbRows rgb = RgbOf(words, c.padding);
      std::vector<std::uint32_t> ours(std::size_t(c.toWidth) * std::size_t(c.toHeight));
      ASSERT_TRUE(imaging::AreaShrink(
          imaging::RgbBytes{rgb.bytes.data(), c.fromWidth, c.fromHeight, rgb.stride}, ours.data(),
          c.toWidth, c.toHeight));
      EXPECT_EQ(FirstDifference(expected, ours), "");
    }
  }
}

// `size` bytes that end where a page no one may read begins, so that reading
// a byte past them faults.
class BytesBeforeAGuardPage {
 public:
  explicit BytesBeforeAGuardPage(std::size_t size) {
#ifdef _WIN32
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
#else
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
#endif
    const std::size_t pages = (size + page - 1) / page * page;
    length_ = pages + page;
#ifdef _WIN32
    base_ = VirtualAlloc(nullptr, length_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD was = 0;
    if (base_ != nullptr &&
        !VirtualProtect(static_cast<char*>(base_) + pages, page, PAGE_NOACCESS, &was)) {
      VirtualFree(base_, 0, MEM_RELEASE);
      base_ = nullptr;
    }
#else
    base_ = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base_ == MAP_FAILED) base_ = nullptr;
    if (base_ != nullptr && mprotect(static_cast<char*>(base_) + pages, page, PROT_NONE) != 0) {
      munmap(base_, length_);
      base_ = nullptr;
    }
#endif
    if (base_ != nullptr) bytes_ = static_cast<std::uint8_t*>(base_) + (pages - size);
  }
  ~BytesBeforeAGuardPage() {
    if (base_ == nullptr) return;
#ifdef _WIN32
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, length_);
#endif
  }
  BytesBeforeAGuardPage(const BytesBeforeAGuardPage&) = delete;
  BytesBeforeAGuardPage& operator=(const BytesBeforeAGuardPage&) = delete;

  std::uint8_t* bytes() const { return bytes_; }

 private:
  void* base_ = nullptr;
  std::size_t length_ = 0;
  std::uint8_t* bytes_ = nullptr;
};

// A picture's last row may end where its memory does: the sums read
// several pixels at a time, never past it.
TEST(AreaStretch, ReadsNothingPastThePicturesLastByte) {
  struct Case {
    int fromWidth, fromHeight, toWidth, toHeight;
  };
  const Case cases[] = {
      {1920, 1080, 330, 566},  // a film frame
      {1921, 7, 352, 3},       // an odd width
      {6000, 9, 330, 4},       // twenty pixels to a column
      {3000, 8, 352, 5},       // ten
      {17, 4, 16, 3},          // barely one
      {7, 5, 2, 2},            // every column near the end
      {2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " -> " +
                 std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight));
    const QImage words = MakeImage(c.fromWidth, c.fromHeight, Pixels::Random);
    const RgbRows rgb = RgbOf(words, 0);
    BytesBeforeAGuardPage guarded(rgb.bytes.size());
    ASSERT_NE(guarded.bytes(), nullptr);
    std::memcpy(guarded.bytes(), rgb.bytes.data(), rgb.bytes.size());
    std::vector<std::uint32_t> ours(std::size_t(c.toWidth) * std::size_t(c.toHeight));
    ASSERT_TRUE(imaging::AreaShrink(
        imaging::RgbBytes{guarded.bytes(), c.fromWidth, c.fromHeight, rgb.stride}, ours.data(),
        c.toWidth, c.toHeight));
    EXPECT_EQ(FirstDifference(words.scaled(c.toWidth, c.toHeight, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation),
                              ours),
              "");
  }
}

TEST(AreaStretch, TakesOnlyAShrinkAlongBothSides) {
  struct Case {
    int fromWidth, fromHeight, toWidth, toHeight;
    bool takes;
  };
  const Case cases[] = {
      {1920, 1080, 352, 584, true},
      {2, 2, 1, 1, true},
      {352, 1080, 352, 584, false},  // same width
      {300, 1080, 352, 584, false},  // wider
      {1920, 500, 352, 584, false},  // taller
      {1920, 1080, 0, 584, false},
      {1920, 1080, 352, -1, false},
      {1, 1, 1, 1, false},
      {1 << 20, 4, 1 << 17, 2, false},  // too wide for the fixed-point weights
  };
  for (const Case& c : cases)
    EXPECT_EQ(imaging::AreaShrinkTakes(c.fromWidth, c.fromHeight, c.toWidth, c.toHeight), c.takes)
        << c.fromWidth << "x" << c.fromHeight << " -> " << c.toWidth << "x" << c.toHeight;

  std::uint32_t out = 0;
  const std::uint8_t rgb[12] = {};
  EXPECT_FALSE(imaging::AreaShrink(imaging::RgbBytes{rgb, 1, 1, 3}, &out, 1, 1));
  EXPECT_FALSE(imaging::AreaShrink(imaging::RgbBytes{nullptr, 2, 2, 6}, &out, 1, 1));
  EXPECT_FALSE(imaging::AreaShrink(imaging::RgbBytes{rgb, 2, 2, 5}, &out, 1, 1));  // rows overlap
  EXPECT_FALSE(imaging::AreaShrink(imaging::RgbBytes{rgb, 2, 2, 6}, &out, 2, 1));
  EXPECT_TRUE(imaging::AreaShrink(imaging::RgbBytes{rgb, 2, 2, 6}, &out, 1, 1));
  EXPECT_EQ(out, 0xff000000u);
}

}  // namespace
}  // namespace qv
