#pragma once
// libjpeg plumbing shared by the decoders and the encoder: a silent error
// manager that jumps back on fatal errors, a source manager that feeds an
// ImageSource in 4096-byte chunks, and a limit on the decoder's work.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "imaging/ImageSource.h"
#include "imaging/Raster.h"

namespace qv::imaging {

// jpeg_error_mgr first, so libjpeg's err pointer is also a JpegErrorTrap*.
struct JpegErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Fatal errors longjmp to trap.jump; warnings and messages go nowhere.
jpeg_error_mgr* InstallJpegErrorTrap(JpegErrorTrap& trap);

struct JpegChunkSource {
  static constexpr std::size_t kChunkSize = 4096;
  jpeg_source_mgr manager;
  ImageSource* source = nullptr;
  std::uint64_t position = 0;
  // When the bytes run out an end-of-image marker is supplied, so the decoder
  // finishes with what it has; with cutShortFails it stops with an error.
  bool cutShortFails = false;
  bool ranOut = false;
  JOCTET buffer[kChunkSize];
};

void AttachJpegChunkSource(j_decompress_ptr info, JpegChunkSource& chunks, ImageSource& source,
                           bool cutShortFails);

// Stops decoding (as a fatal error) once a file goes past this many scans or
// this much entropy-decoding work, counted in 8 x 8 blocks: a few kilobytes
// of nearly empty scans over a large picture could otherwise keep the decoder
// busy for seconds. Work is counted as iMCU rows are consumed, in every scan.
struct JpegWorkLimit {
  static constexpr int kMaxScans = 500;
  jpeg_progress_mgr manager;
  std::uint64_t maxBlocks = UINT64_MAX;
  std::uint64_t blocks = 0;
  int lastScan = 0;
  JDIMENSION lastRow = 0;
};

void AttachJpegWorkLimit(j_decompress_ptr info, JpegWorkLimit& limit);

// Inverted CMYK (as Adobe writes it) or plain CMYK to red, green, blue.
void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width, bool inverted);

}  // namespace qv::imaging
