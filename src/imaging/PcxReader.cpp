/*
 * Decodes a PCX picture into a raster of three bytes a pixel (red, green, blue). The 128-byte
 * header is parsed and checked for a supported bits-and-planes pairing, a sane size and the pixel
 * budget. For pictures stored as palette indices, the colour table is chosen next, which may also
 * move the end of the pixel data. PcxStream then decodes the data one scanline of all planes at a
 * time, and each pixel is read either straight from three planes or as an index built from the
 * bits of every plane. ReadPcxForConverter admits only 8- and 24-bit pictures before the same
 * decode.
 */
#include <algorithm>
#include <array>

#include "base/ByteOrder.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

// Pixel data always starts right after this fixed-size header.
constexpr std::size_t kHeaderSize = 128;
// Only used when the picture has 8 bits of index a pixel.
constexpr std::size_t kTailPaletteSize = 769;  // 0x0C, then 256 red-green-blue

struct PcxHeader {
  unsigned version = 0, encoding = 0, bits = 0, planes = 0, bytesPerLine = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  // Sixteen colours of three bytes each, used when the index has 2 to 4 bits.
  std::array<std::uint8_t, 48> palette16{};
};

// p must hold all 128 header bytes; callers check byte 0 for the PCX marker themselves.
PcxHeader ParseHeader(const std::uint8_t* p) {
  PcxHeader h;
  h.version = p[1];
  h.encoding = p[2];
  h.bits = p[3];
  h.xMin = Le16(p + 4);
  h.yMin = Le16(p + 6);
  h.xMax = Le16(p + 8);
  h.yMax = Le16(p + 10);
  for (std::size_t i = 0; i < 48; ++i) h.palette16[i] = p[16 + i];
  h.planes = p[65];
  h.bytesPerLine = Le16(p + 66);
  return h;
}

// Run-length (or raw) data read a byte at a time through a small window.
class PcxStream {
 public:
  // Decoding covers the bytes from start up to end only, so a palette placed at the end of the
  // file is never read as pixels.
  PcxStream(ImageSource& source, std::uint64_t start, std::uint64_t end, bool runLength)
      : source_(source), position_(start), end_(end), runLength_(runLength) {}

  // Fills `count` decoded bytes; false when the data ends first.
  bool Decode(std::uint8_t* out, std::size_t count) {
    // A run can outlast the requested count: what is left stays in runLeft_ and fills the start of
    // the next call, so runs may cross scanlines.
    for (std::size_t i = 0; i < count;) {
      if (runLeft_ > 0) {
        std::size_t n = std::min<std::size_t>(runLeft_, count - i);
        std::fill_n(out + i, n, runValue_);
        runLeft_ -= unsigned(n);
        i += n;
        continue;
      }
      std::uint8_t byte;
      if (!Next(byte)) return false;
      // With run-length coding, a byte with its top two bits set gives a count in its low six bits
      // and the next byte repeats; a count of 0 emits nothing. Raw data copies every byte, 0xC0
      // and above included.
      if (runLength_ && byte >= 0xC0) {
        runLeft_ = byte & 0x3Fu;
        if (!Next(runValue_)) return false;
      } else {
        out[i++] = byte;
      }
    }
    return true;
  }

 private:
  bool Next(std::uint8_t& byte) {
    // The window is refilled with at most 4096 bytes and never past end_; false once end_ is
    // reached or a read yields nothing.
    if (at_ == filled_) {
      if (position_ >= end_) return false;
      std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof window_, end_ - position_));
      filled_ = source_.ReadAt(position_, window_, want);
      position_ += filled_;
      at_ = 0;
      if (filled_ == 0) return false;
    }
    byte = window_[at_++];
    return true;
  }

  ImageSource& source_;
  std::uint64_t position_, end_;
  bool runLength_;
  std::uint8_t window_[4096];
  std::size_t at_ = 0, filled_ = 0;
  unsigned runLeft_ = 0;
  std::uint8_t runValue_ = 0;
};

// The most decoded bytes the data between the header and dataEnd can give:
// run-length data at best turns two bytes into a run of 63.
std::uint64_t MostDecodedBytes(const PcxHeader& h, std::uint64_t dataEnd) {
  const std::uint64_t data = dataEnd > kHeaderSize ? dataEnd - kHeaderSize : 0;
  // For example, 5 data bytes give at most 2 * 63 + 1 = 127 decoded bytes; raw data gives exactly
  // as many as it holds.
  return h.encoding == 1 ? data / 2 * 63 + data % 2 : data;
}

bool Supported(const PcxHeader& h) {
  // Eight bits with three or four planes stores colour directly; one plane stores an index.
  if (h.bits == 8) return h.planes == 1 || h.planes == 3 || h.planes == 4;
  if (h.bits == 1) return h.planes >= 1 && h.planes <= 4;
  if (h.bits == 2 || h.bits == 4) return h.planes == 1;
  return false;
}

// The colours of an indexed picture: the 256-colour table after the data for
// 8 bits (a grey ramp when it is missing), black and white for 1 bit, the
// header's 16-colour table otherwise.
std::array<std::uint8_t, 256 * 3> LoadPalette(ImageSource& source, const PcxHeader& h,
                                              std::uint64_t& dataEnd) {
  std::array<std::uint8_t, 256 * 3> palette{};
  // Bits of index a pixel, such as 1 bit over 4 planes giving 4.
  const unsigned indexBits = h.bits * h.planes;
  if (indexBits == 8) {
    std::uint8_t tail[kTailPaletteSize];
    std::uint64_t size = source.Size();
    // The tail palette counts only when the file has room for it after the header and it starts
    // with 0x0C; dataEnd then stops before it.
    if (size >= kHeaderSize + kTailPaletteSize &&
        source.ReadExact(size - kTailPaletteSize, tail, kTailPaletteSize) && tail[0] == 0x0C) {
      std::copy(tail + 1, tail + kTailPaletteSize, palette.begin());
      dataEnd = size - kTailPaletteSize;
    } else {
      for (unsigned i = 0; i < 256; ++i)
        palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = std::uint8_t(i);
    }
  } else if (indexBits == 1) {
    palette.fill(0);
    // Index 0 is black, index 1 white.
    palette[3] = palette[4] = palette[5] = 255;
  } else {
    // Only the first 16 entries are set; indices of at most 4 bits never reach beyond them.
    std::copy(h.palette16.begin(), h.palette16.end(), palette.begin());
  }
  return palette;
}

}  // namespace

ImagingResult<> DecodePcx(ImageSource& source, std::uint64_t maxPixels, Raster& out) {
  std::uint8_t raw[kHeaderSize];
  if (!source.ReadExact(0, raw, kHeaderSize) || raw[0] != 0x0A)
    return Unexpected(ImagingError::NotThisFormat);
  const PcxHeader h = ParseHeader(raw);
  if (h.xMax < h.xMin || h.yMax < h.yMin || !Supported(h) || h.encoding > 1)
    return Unexpected(ImagingError::Damaged);
  const std::uint64_t width = std::uint64_t(h.xMax - h.xMin) + 1;
  const std::uint64_t height = std::uint64_t(h.yMax - h.yMin) + 1;
  if (auto fits = FitsPixelBudget(width, height, maxPixels); !fits) return fits;
  // Each plane's line must hold every pixel's bits: 10 pixels at 1 bit need (10 + 7) / 8 = 2
  // bytes, which keeps the byte lookups below within the line.
  if (h.bytesPerLine < (width * h.bits + 7) / 8) return Unexpected(ImagingError::Damaged);

  std::uint64_t dataEnd = source.Size();
  // Eight bits over three or four planes holds red, green and blue in planes 0 to 2 instead of an
  // index.
  const bool indexed = !(h.bits == 8 && h.planes >= 3);
  std::array<std::uint8_t, 256 * 3> palette{};
  if (indexed) palette = LoadPalette(source, h, dataEnd);
  // A file too short to hold the picture it claims fails before any pixel
  // memory is reserved.
  const std::uint64_t lineBytes = std::uint64_t(h.bytesPerLine) * h.planes;
  // For example, 100 lines of 100 bytes need 10000 decoded bytes: 318 bytes of run-length data can
  // give 10017, while 317 give only 9955 and are refused.
  if (lineBytes * height > MostDecodedBytes(h, dataEnd)) return Unexpected(ImagingError::Damaged);

  std::vector<std::uint8_t> line;
  if (!TryResize(line, lineBytes)) return Unexpected(ImagingError::Damaged);
  if (!AllocateRaster(out, int(width), int(height), 3)) return Unexpected(ImagingError::Damaged);

  PcxStream stream(source, kHeaderSize, dataEnd, h.encoding == 1);
  for (std::uint64_t y = 0; y < height; ++y) {
    // Each call decodes one scanline of every plane, one after another.
    if (!stream.Decode(line.data(), line.size())) return Unexpected(ImagingError::Damaged);
    std::uint8_t* dst = out.pixels.data() + y * width * 3;
    for (std::uint64_t x = 0; x < width; ++x, dst += 3) {
      if (!indexed) {
        // A fourth plane, when present, is skipped.
        for (unsigned c = 0; c < 3; ++c) dst[c] = line[c * h.bytesPerLine + x];
        continue;
      }
      // Each plane gives `bits` bits of the index, the first plane the lowest.
      unsigned index = 0;
      for (unsigned plane = 0; plane < h.planes; ++plane) {
        std::uint64_t bit = x * h.bits;
        unsigned byte = line[plane * h.bytesPerLine + bit / 8];
        // The first pixel sits in the high bits: at 4 bits, x = 3 gives bit 12, so byte 1 shifted
        // right by 8 - 4 - 4 = 0 and masked with 0xF.
        unsigned value = (byte >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
        index |= value << (plane * h.bits);
      }
      dst[0] = palette[index * 3];
      dst[1] = palette[index * 3 + 1];
      dst[2] = palette[index * 3 + 2];
    }
  }
  return {};
}

ImagingResult<> ReadPcxForConverter(ImageSource& source, std::uint64_t maxPixels, Raster& out) {
  std::uint8_t raw[kHeaderSize];
  if (!source.ReadExact(0, raw, kHeaderSize) || raw[0] != 0x0A)
    return Unexpected(ImagingError::NotThisFormat);
  const PcxHeader h = ParseHeader(raw);
  const unsigned depth = h.bits * h.planes;
  // Only 8-bit indexed or 24-bit pictures go on; anything else, and a picture whose xMax equals
  // xMin or whose yMax equals yMin, is reported as another format.
  if (h.xMax == h.xMin || h.yMax == h.yMin || (depth != 8 && depth != 24))
    return Unexpected(ImagingError::NotThisFormat);
  return DecodePcx(source, maxPixels, out);
}

}  // namespace qv::imaging
