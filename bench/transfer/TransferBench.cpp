// Timing binary for bench/transfer/run.sh.
//   transfer_bench generate <folder>   writes the claiming PNGs of the test table
//   transfer_bench decode <file> <runs> decodes and flattens the file as a drop
//                                       does; prints the best CPU milliseconds,
//                                       the picture's size and the peak RSS in MiB
#include <sys/resource.h>

#include <QGuiApplication>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "HostilePictures.h"
#include "TestPictures.h"
#include "runtime/detail/ImageFiles.h"

namespace {

// Writes the four hostile pictures into the folder. The && chain stops at the first failed write,
// so later files are not written and the result is 1. Here 16 << 20 is 16,777,216.
int Generate(const std::string& folder) {
  using namespace qv::imaging::test;
  const bool ok = WriteFile(folder + "/text-bomb.png", MakeTextBombPng(64, 16 << 20)) &&
                  WriteFile(folder + "/claiming-4096.png", MakeClaimingPng(4096, 4096, false)) &&
                  WriteFile(folder + "/claiming-huge.png", MakeClaimingPng(100'000'000, 1, true)) &&
                  WriteFile(folder + "/claiming.tif", MakeClaimingTiff(10000, 10000, 8, 300));
  return ok ? 0 : 1;
}

// Process CPU time counts every thread of the process, so toolkit work on other threads is
// included and time spent waiting is not.
double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int Decode(const std::string& path, int runs) {
  std::ifstream in(path, std::ios::binary);
  // If the file cannot be opened, the buffer is simply empty and is still decoded.
  const qv::ByteBuffer bytes{std::istreambuf_iterator<char>(in), {}};
  // Set once, before the first decode, so every run decodes under the same limit.
  qv::detail::LimitToolkitImageMemory();
  // Starts high so the first run always replaces it. With zero runs the line prints 1e18 and 0x0.
  double best = 1e18;
  int width = 0, height = 0;
  for (int i = 0; i < runs; ++i) {
    const double start = CpuMilliseconds();
    QImage image = qv::detail::DecodeImageFile(bytes);
    width = image.width(), height = image.height();
    // Flattening is inside the timed span, as in a drop. The BMP is discarded.
    const qv::ByteBuffer bmp = qv::detail::FlattenedBmp(std::move(image), QColor(142, 142, 142));
    best = std::min(best, CpuMilliseconds() - start);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Prints best CPU ms, the size of the last decode, and the peak RSS of the whole process over
  // all runs: ru_maxrss in KiB divided by 1024.
  std::printf("%.1f %dx%d %.0f\n", best, width, height, usage.ru_maxrss / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QGuiApplication is built, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 2 && a[0] == "generate") return Generate(a[1]);
  // A run count that is not a number becomes 0 from atoi.
  if (a.size() == 3 && a[0] == "decode") return Decode(a[1], std::atoi(a[2].c_str()));
  std::fprintf(stderr, "usage: see the comment at the top of TransferBench.cpp\n");
  return 2;
}
