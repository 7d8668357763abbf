/*
 * Flattens the canvas row by row into 8-bit RGB triples and encodes them as a three-channel JPEG
 * at the given quality with optimized Huffman tables.
 */
#include "JpegFile.h"

#include "imaging/JpegEncoder.h"

namespace qv::artgen {

std::vector<std::uint8_t> EncodeBaselineJpeg(const Canvas& canvas, int quality) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height() * 3);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const Rgb& p = canvas.At(x, y);
      rgb.insert(rgb.end(), {ToByte(p.r), ToByte(p.g), ToByte(p.b)});
    }
  }
  imaging::JpegEncodeSettings settings;
  settings.quality = quality;
  settings.optimizeHuffman = true;
  std::vector<std::uint8_t> jpeg;
  // A failed encode returns an empty vector, so callers check for emptiness rather than a status.
  if (!imaging::EncodeJpeg({canvas.Width(), canvas.Height(), 3, rgb.data()}, settings, jpeg))
    jpeg.clear();
  return jpeg;
}

}  // namespace qv::artgen
