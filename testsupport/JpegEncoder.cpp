/*
 * Copies the test options into the imaging encoder's settings and returns the encoded bytes. If
 * the encoder fails, it returns an empty vector, so callers should check for emptiness.
 */
#include "JpegEncoder.h"

#include "imaging/JpegEncoder.h"

namespace qv::testsupport {

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& pixels,
                                     const JpegOptions& options) {
  imaging::JpegEncodeSettings settings;
  settings.quality = options.quality;
  settings.progressive = options.progressive;
  std::vector<std::uint8_t> jpeg;
  if (!imaging::EncodeJpeg({width, height, options.components, pixels.data()}, settings, jpeg))
    jpeg.clear();
  return jpeg;
}

}  // namespace qv::testsupport
