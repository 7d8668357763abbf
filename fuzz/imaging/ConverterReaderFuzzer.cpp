// Fuzz target: the converter's readers in their order, then the encoder on
// whatever they decoded.
#include <cstddef>
#include <cstdint>

#include "imaging/JpegEncoder.h"
#include "imaging/PictureDecoder.h"
#include "imaging/SourceReaders.h"

namespace {
#ifdef QV_FUZZ_REAL_BUDGET
// The program's own budget: what any file costs the real program.
constexpr std::uint64_t kFuzzPixelBudget = qv::imaging::kMaxPicturePixels;
#else
// Small enough that one input decodes in milliseconds.
constexpr std::uint64_t kFuzzPixelBudget = 4'000'000;
#endif
constexpr std::size_t kEncodeBudget = 256 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::imaging::MemorySource source(qv::ByteView(data, size));
  qv::imaging::Raster raster;
  if (!qv::imaging::ReadConverterSource(source, kFuzzPixelBudget, raster)) return 0;
  if (raster.width < 1 || raster.height < 1) return 0;
  if (raster.pixels.size() != std::size_t(raster.width) * raster.height * raster.components)
    __builtin_trap();
  if (std::size_t(raster.width) * raster.height > kEncodeBudget) return 0;
  qv::imaging::JpegEncodeSettings settings{size % 2 == 1, int(size % 100) + 1, true, 0};
  qv::ByteBuffer jpeg;
  qv::imaging::EncodeJpeg(raster, settings, jpeg);
  return 0;
}
