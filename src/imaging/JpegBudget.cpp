#include "imaging/JpegBudget.h"

#include <algorithm>

namespace qv::imaging {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
constexpr std::uint64_t kMemoryFloor = 192 * kMiB;
constexpr std::uint64_t kMemoryCeiling = 1024 * kMiB;
constexpr std::uint64_t kMemoryPerFileByte = 64;
// Coefficient buffers up to this size are never refused for the file's length.
constexpr std::uint64_t kAlwaysAllowedCoefficients = 16 * kMiB;
constexpr std::uint64_t kBytesPerBlock = sizeof(JBLOCK);
constexpr std::uint64_t kMaxPasses = 24;

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t step) {
  return step == 0 ? value : (value + step - 1) / step * step;
}

// Blocks in the whole picture, each component padded to whole MCUs as
// libjpeg's coefficient buffer is.
std::uint64_t BufferedBlocks(j_decompress_ptr info) {
  std::uint64_t blocks = 0;
  for (int c = 0; c < info->num_components; ++c) {
    const jpeg_component_info& comp = info->comp_info[c];
    blocks += RoundUp(comp.width_in_blocks, std::uint64_t(comp.h_samp_factor)) *
              RoundUp(comp.height_in_blocks, std::uint64_t(comp.v_samp_factor));
  }
  return blocks;
}

bool HasMultipleScans(j_decompress_ptr info) {
  return info->progressive_mode || info->comps_in_scan < info->num_components;
}

}  // namespace

std::uint64_t JpegMemoryLimit(std::uint64_t fileSize) {
  const std::uint64_t grown = fileSize > kMemoryCeiling / kMemoryPerFileByte
                                  ? kMemoryCeiling
                                  : fileSize * kMemoryPerFileByte;
  return std::clamp(grown, kMemoryFloor, kMemoryCeiling);
}

bool JpegFitsBudget(j_decompress_ptr info, std::uint64_t fileSize, bool mustBeComplete) {
  const std::uint64_t blocks = BufferedBlocks(info);
  const bool tooShort = !info->arith_code && blocks / 8 > fileSize;
  if (!HasMultipleScans(info)) return !(mustBeComplete && tooShort);
  const std::uint64_t coefficients = blocks * kBytesPerBlock;
  // libjpeg's small allocations come on top of the coefficient buffer.
  if (coefficients > JpegMemoryLimit(fileSize) - 8 * kMiB) return false;
  if (coefficients <= kAlwaysAllowedCoefficients && !mustBeComplete) return true;
  return !tooShort;
}

std::uint64_t JpegMaxBlockVisits(j_decompress_ptr info) {
  return kMaxPasses * std::max<std::uint64_t>(BufferedBlocks(info), 1);
}

}  // namespace qv::imaging
