#pragma once
// The one libjpeg compressor set-up of the project: the program's JPEG export,
// the test pictures, the benchmarks and the art generator all encode here.
#include <cstdint>

#include "base/ByteBuffer.h"
#include "imaging/Raster.h"

namespace qv::imaging {

struct JpegEncodeSettings {
  bool greyscale = false;  // write one grey component (colour input is converted)
  int quality = 75;
  bool optimizeHuffman = false;
  int smoothing = 0;
  bool progressive = false;
};

// Rows from the top one on: 1 (grey), 3 (red, green, blue) or 4 (CMYK,
// written with an Adobe marker) bytes a pixel.
struct PixelRows {
  int width = 0;
  int height = 0;
  int components = 0;
  const std::uint8_t* pixels = nullptr;  // the top row
  // Bytes from one row's start to the next one's, negative for rows stored
  // bottom up; 0 for rows packed one after the other.
  long long stride = 0;
  // Three-byte pixels stored blue, green, red, as a BMP's are.
  bool blueFirst = false;
};

// Encodes a JFIF JPEG into `out` (replacing its content): libjpeg's defaults,
// then optimize_coding and smoothing_factor, then jpeg_set_quality with
// force_baseline, then the progressive script when asked. False when libjpeg
// stops with an error or the pixels cannot be brought to the output's format.
bool EncodeJpeg(const PixelRows& picture, const JpegEncodeSettings& settings, ByteBuffer& out);
inline bool EncodeJpeg(const Raster& picture, const JpegEncodeSettings& settings, ByteBuffer& out) {
  return EncodeJpeg({picture.width, picture.height, picture.components, picture.pixels.data()},
                    settings, out);
}

}  // namespace qv::imaging
