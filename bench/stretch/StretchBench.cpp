// Times the picture box's shrinking stretch (imaging's AreaShrink) against
// QImage::scaled(..., Qt::SmoothTransformation), ours from the picture's
// 24-bit pixels as the box holds them, Qt's from the same picture in 32 bits,
// each run from a thread of the toolkit's pool as the box runs it (so the
// toolkit stretches in one piece, on one core), and checks the bytes agree.
//   stretch_bench [runs]
// Prints, for each size, the best CPU milliseconds of each and the ratio
// ours / Qt's (below 1 is faster).
#include <QGuiApplication>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

#include "imaging/AreaStretch.h"

namespace {

// Smooth colours with a little grain, as a film frame or a photo has.
QImage PhotoLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(42);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int grain = int(random() % 17) - 8;
      line[x] = qRgb(std::clamp(x * 255 / width + grain, 0, 255),
                     std::clamp(y * 255 / height + grain, 0, 255),
                     std::clamp(128 + grain * 4, 0, 255));
    }
  }
  return image;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Best CPU time of `runs` runs of `work` on a pool thread.
double BestMs(int runs, const std::function<void()>& work) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
      const double start = ThreadCpuMs();
      work();
      best = std::min(best, ThreadCpuMs() - start);
      done.release();
    });
    done.acquire();
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  struct Size {
    int fromWidth, fromHeight, toWidth, toHeight;
  };
  // The sizes a picture is shrunk to on the stage and in a batch row.
  const Size sizes[] = {{1920, 1080, 352, 584}, {3840, 2160, 352, 584},
                        {3000, 2000, 352, 584}, {1500, 1000, 352, 584},
                        {1080, 1920, 352, 584}, {1920, 1080, 330, 566},
                        {3000, 2000, 330, 566}};
  bool allSame = true;
  for (const Size& s : sizes) {
    const QImage source = PhotoLike(s.fromWidth, s.fromHeight);
    QImage theirs;
    const double qtMs = BestMs(runs, [&] {
      theirs = source.scaled(s.toWidth, s.toHeight, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    });
    std::vector<std::uint32_t> ours(std::size_t(s.toWidth) * std::size_t(s.toHeight));
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const qv::imaging::RgbBytes from{rgb.constBits(), s.fromWidth, s.fromHeight,
                                     std::size_t(rgb.bytesPerLine())};
    const double ourMs = BestMs(runs, [&] {
      qv::imaging::AreaShrink(from, ours.data(), s.toWidth, s.toHeight);
    });
    bool same = theirs.format() == QImage::Format_RGB32;
    for (int y = 0; same && y < s.toHeight; ++y)
      same = std::equal(ours.begin() + std::ptrdiff_t(y) * s.toWidth,
                        ours.begin() + std::ptrdiff_t(y + 1) * s.toWidth,
                        reinterpret_cast<const QRgb*>(theirs.constScanLine(y)));
    allSame = allSame && same;
    std::printf("%5dx%-5d -> %4dx%-4d  ours %6.2f ms  Qt %6.2f ms  ratio %.2f  %s\n",
                s.fromWidth, s.fromHeight, s.toWidth, s.toHeight, ourMs, qtMs, ourMs / qtMs,
                same ? "same bytes" : "BYTES DIFFER");
  }
  return allSame ? 0 : 1;
}
