/*
 * Builds picture files in memory for codec tests. BMP, PCX and ICO/CUR files are laid out byte by
 * byte with little-endian Put and Append helpers. PNG, TIFF and the reference JPEG decode use
 * libpng, libtiff and libjpeg, and the GIF comes from a fixed byte table. SmoothRgb and
 * PackedColours make the pixel inputs, and MakeBmp flips rows itself for bottom-up files. The JPEG
 * helpers edit an encoded stream: one adds a segment after SOI, another rewrites the SOF0 size.
 */
#include "TestPictures.h"

#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

#include "imaging/BmpFileImage.h"

namespace qv::imaging::test {
namespace {

// Writes the low 16 bits little-endian over bytes that already exist, so the buffer must already
// reach at+1.
void Put16(ByteBuffer& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}

// For example, 0x12345678 becomes 78 56 34 12 at positions at to at+3.
void Put32(ByteBuffer& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

void Append16(ByteBuffer& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

void Append32(ByteBuffer& b, std::uint32_t v) {
  Append16(b, v);
  Append16(b, v >> 16);
}

// Packs a scan line with PCX run-length coding. A run of up to 63 equal bytes becomes a count byte
// 0xC0|run followed by the value, because the count has only the low six bits. For example,
// {5,5,5,0xC8,7} gives C3 05, C1 C8, 07.
void RleLine(ByteBuffer& out, const std::vector<std::uint8_t>& line) {
  for (std::size_t i = 0; i < line.size();) {
    std::size_t run = 1;
    while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
    // A lone byte at 0xC0 or above would read back as a count, so it is written as a run of one.
    if (run > 1 || line[i] >= 0xC0) out.push_back(std::uint8_t(0xC0 | run));
    out.push_back(line[i]);
    i += run;
  }
}

}  // namespace

// Red rises from 0 to 255 across each row and green rises down the picture. Blue follows a sine of
// x+y+seed between 28 and 228, so the seed shifts the wave diagonally.
std::vector<std::uint8_t> SmoothRgb(int width, int height, int seed) {
  std::vector<std::uint8_t> p(std::size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* q = &p[(std::size_t(y) * width + x) * 3];
      // max(1, ...) keeps a one-pixel-wide picture from dividing by zero; its only column gets 0.
      q[0] = std::uint8_t((x * 255) / std::max(1, width - 1));
      q[1] = std::uint8_t((y * 255) / std::max(1, height - 1));
      q[2] = std::uint8_t(128 + 100 * std::sin((x + y + seed) * 0.05));
    }
  return p;
}

std::vector<std::uint32_t> PackedColours(const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint32_t> out;
  // Trailing bytes that do not make a full triple are dropped.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
  return out;
}

// Decodes with libjpeg's defaults into a packed buffer of width * components bytes per row. Each
// scan line is read straight into its place, at the row output_scanline points to.
ReferenceDecode DecodeJpegReference(const ByteBuffer& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), jpeg.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  ReferenceDecode r;
  r.width = int(info.output_width);
  r.height = int(info.output_height);
  r.components = info.output_components;
  r.pixels.resize(std::size_t(r.width) * r.height * r.components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = r.pixels.data() + std::size_t(info.output_scanline) * r.width * r.components;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return r;
}

ByteBuffer MakeBmp(int width, int height, const std::vector<std::uint32_t>& values,
                   const BmpOptions& o) {
  // A 12-byte core header uses 16-bit size fields and 3-byte colour entries instead of 4-byte
  // ones.
  const bool core = o.headerSize == 12;
  const std::size_t entrySize = core ? 3 : 4;
  // Pixels start after the 14-byte file header, the info header, the colour table and the gap.
  // With a 40-byte header, no table and no gap, that is 54.
  const std::size_t pixelStart = 14 + o.headerSize + o.palette.size() * entrySize + o.gap;
  // Rows are padded to whole 32-bit words: width 5 at 24 bits needs 15 bytes, which rounds up to
  // 16.
  const std::size_t stride = (std::size_t(width) * o.bits + 31) / 32 * 4;
  ByteBuffer b(pixelStart + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, std::uint32_t(b.size()));
  Put32(b, 10, std::uint32_t(pixelStart));
  Put32(b, 14, o.headerSize);
  if (core) {
    Put16(b, 18, std::uint32_t(width));
    // The core header's height is written as is, without the top-down sign.
    Put16(b, 20, std::uint32_t(height));
    Put16(b, 22, 1);
    Put16(b, 24, std::uint32_t(o.bits));
  } else {
    Put32(b, 18, std::uint32_t(width));
    // A negative height marks rows stored top-down.
    Put32(b, 22, std::uint32_t(o.topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, std::uint32_t(o.bits));
    Put32(b, 30, o.compression);
    // The image size is stride times height, and colorsUsed is written as given. Every other
    // header field stays zero.
    Put32(b, 34, std::uint32_t(stride * height));
    Put32(b, 46, o.colorsUsed);
  }
  std::size_t at = 14 + o.headerSize;
  // Each entry is stored low byte first, as blue, green, red. Outside core headers, a fourth zero
  // byte follows.
  for (std::uint32_t c : o.palette) {
    b[at] = std::uint8_t(c);
    b[at + 1] = std::uint8_t(c >> 8);
    b[at + 2] = std::uint8_t(c >> 16);
    at += entrySize;
  }
  for (int y = 0; y < height; ++y) {
    // Values come top row first, so a bottom-up file stores picture row y at file row height-1-y.
    int fileRow = o.topDown ? y : height - 1 - y;
    std::uint8_t* row = &b[pixelStart + std::size_t(fileRow) * stride];
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = values[std::size_t(y) * width + x];
      switch (o.bits) {
        case 1:
        case 4:
        case 8: {
          // Pixels narrower than a byte are packed from the high bit. At 4 bits, x=1 starts at bit
          // 4 and shifts by 8-4-4=0 into row[0]'s low nibble; at 1 bit, x=3 shifts by 4. Values
          // are ORed in as they are, so each must fit in the bit count.
          int bit = x * o.bits;
          row[bit / 8] |= std::uint8_t(v << (8 - o.bits - bit % 8));
          break;
        }
        case 16: {
          // Keeps the top five bits of each channel: 0xFF8040 gives r 31, g 16, b 8, and w 0x7E08.
          std::uint32_t r = (v >> 19) & 31, g = (v >> 11) & 31, bl = (v >> 3) & 31;
          std::uint32_t w = r << 10 | g << 5 | bl;
          row[x * 2] = std::uint8_t(w);
          row[x * 2 + 1] = std::uint8_t(w >> 8);
          break;
        }
        default: {
          // At 24 and 32 bits, pixels are stored as blue, green, red, and 32-bit pixels get 0x5A
          // in their fourth byte.
          int step = o.bits / 8;
          row[x * step] = std::uint8_t(v);
          row[x * step + 1] = std::uint8_t(v >> 8);
          row[x * step + 2] = std::uint8_t(v >> 16);
          if (step == 4) row[x * step + 3] = 0x5A;
        }
      }
    }
  }
  return b;
}

// Returns the same pixels in three named layouts. The first is the snapshot writer's file with a
// source stride of width*3. The second is a top-down file with a 40-byte header, and the third a
// bottom-up file with a core header.
std::vector<NamedBmp> Bmp24RowLayouts(int width, int height, const std::vector<std::uint8_t>& rgb) {
  BmpOptions topDown;
  topDown.topDown = true;
  BmpOptions core;
  core.headerSize = 12;
  std::vector<NamedBmp> layouts;
  layouts.push_back({"snapshot", BuildBmpFileImage(width, height, rgb.data(), width * 3)});
  layouts.push_back({"top-down", MakeBmp(width, height, PackedColours(rgb), topDown)});
  layouts.push_back({"core header", MakeBmp(width, height, PackedColours(rgb), core)});
  return layouts;
}

ByteBuffer MakePcx(int width, int height, int bits, int planes,
                   const std::vector<std::uint32_t>& values,
                   const std::vector<std::uint32_t>& palette) {
  ByteBuffer b(128, 0);
  // Each plane line is rounded up to an even byte count: width 5 at 8 bits gives 6, and width 10
  // at 1 bit gives 2.
  const int bytesPerLine = (width * bits + 15) / 16 * 2;
  b[0] = 0x0A;
  // The header holds byte 0x0A, version 3 for one bit or 5 otherwise, encoding 1 and bits per
  // plane. The window fields at offsets 8 and 10 are inclusive, so they hold width-1 and height-1.
  b[1] = bits == 1 ? 3 : 5;
  b[2] = 1;
  b[3] = std::uint8_t(bits);
  Put16(b, 8, std::uint32_t(width - 1));
  Put16(b, 10, std::uint32_t(height - 1));
  Put16(b, 12, 72);
  Put16(b, 14, 72);
  b[65] = std::uint8_t(planes);
  Put16(b, 66, std::uint32_t(bytesPerLine));
  b[68] = 1;
  for (int y = 0; y < height; ++y) {
    // All planes of a line lie one after another, each padded to bytesPerLine. The whole line is
    // compressed as one, so runs can cross plane boundaries.
    std::vector<std::uint8_t> line(std::size_t(bytesPerLine) * planes, 0);
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = values[std::size_t(y) * width + x];
      if (planes == 3) {
        // With three planes, 0x00RRGGBB is split into red, green and blue planes of one byte per
        // pixel.
        line[x] = std::uint8_t(v >> 16);
        line[bytesPerLine + x] = std::uint8_t(v >> 8);
        line[2 * bytesPerLine + x] = std::uint8_t(v);
      } else if (bits == 8) {
        line[x] = std::uint8_t(v);
      } else {
        // One-bit pixels take the value's lowest bit and are packed most significant bit first.
        line[x / 8] |= std::uint8_t((v & 1) << (7 - x % 8));
      }
    }
    RleLine(b, line);
  }
  // An 8-bit single-plane file ends with 0x0C and 256 RGB triples. Entries beyond the palette
  // given are written as black.
  if (bits == 8 && planes == 1) {
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
      std::uint32_t c = i < int(palette.size()) ? palette[i] : 0;
      b.push_back(std::uint8_t(c >> 16));
      b.push_back(std::uint8_t(c >> 8));
      b.push_back(std::uint8_t(c));
    }
  }
  return b;
}

// Builds every image first, so the directory can record each image's size and offset. The images
// follow the 6-byte header and the 16-byte entries, in entry order.
ByteBuffer MakeIcon(const std::vector<IconEntry>& entries, bool cursor) {
  std::vector<ByteBuffer> images;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IconEntry& e = entries[i];
    if (e.png) {
      std::vector<std::uint8_t> rgba(std::size_t(e.imageWidth) * e.imageHeight * 4, 0xFF);
      images.push_back(MakePng(e.imageWidth, e.imageHeight, PNG_COLOR_TYPE_RGBA, 8, rgba));
      continue;
    }
    ByteBuffer img;
    Append32(img, 40);
    Append32(img, std::uint32_t(e.imageWidth));
    // The bitmap height counts both the colour image and the AND mask, so it is doubled.
    Append32(img, std::uint32_t(e.imageHeight * 2));
    Append16(img, 1);
    Append16(img, 32);
    // The remaining six 32-bit header fields are zero, so compression is 0.
    for (int k = 0; k < 6; ++k) Append32(img, 0);
    // Pixels are opaque, and their low byte is the entry index, so a test can tell which entry was
    // decoded.
    for (int p = 0; p < e.imageWidth * e.imageHeight; ++p)
      Append32(img, 0xFF000000u | std::uint32_t(i));
    // The AND mask is all zero, one bit per pixel, with rows padded to 4 bytes: width 32 gives 4
    // bytes per row.
    std::size_t maskStride = std::size_t(e.imageWidth + 31) / 32 * 4;
    img.insert(img.end(), maskStride * e.imageHeight, 0);
    images.push_back(img);
  }
  ByteBuffer b;
  Append16(b, 0);
  Append16(b, cursor ? 2 : 1);
  Append16(b, std::uint32_t(entries.size()));
  // The first image offset with two entries is 6 + 32 = 38.
  std::uint32_t offset = std::uint32_t(6 + 16 * entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The width byte comes from directoryWidth, apart from the image's own width, and the height
    // byte comes from imageHeight. Both are cut to 8 bits, so 256 is written as 0.
    b.push_back(std::uint8_t(entries[i].directoryWidth));
    b.push_back(std::uint8_t(entries[i].imageHeight));
    b.push_back(std::uint8_t(entries[i].colourCount));
    b.push_back(0);
    // For a cursor, these two fields hold the hotspot 3, 4; for an icon, they hold planes 1 and 32
    // bits.
    Append16(b, cursor ? 3 : 1);
    Append16(b, cursor ? 4 : 32);
    Append32(b, std::uint32_t(images[i].size()));
    Append32(b, offset);
    offset += std::uint32_t(images[i].size());
  }
  for (const ByteBuffer& img : images) b.insert(b.end(), img.begin(), img.end());
  return b;
}

// Output goes through a callback that appends to out. samples must hold height rows, each of
// libpng's row size for this colour type and depth, top row first.
ByteBuffer MakePng(int width, int height, int colourType, int bitDepth,
                   const std::vector<std::uint8_t>& samples, bool interlaced) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  ByteBuffer out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<ByteBuffer*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(256);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // Fills a fixed palette for paletted images; only the first 1 << bitDepth entries are written.
    for (int i = 0; i < 256; ++i) palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    png_set_PLTE(png, info, palette.data(), 1 << bitDepth);
  }
  png_write_info(png, info);
  const std::size_t stride = png_get_rowbytes(png, info);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(samples.data() + std::size_t(y) * stride);
  // When interlaced, png_write_image runs the Adam7 passes itself from the same full rows.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Writes 8-bit contiguous samples with LZW compression and four rows per strip. Writing stops at
// the first failed scan line. It returns false for that, or when the file cannot be opened.
bool WriteTiff(const std::string& path, int width, int height, int components,
               const std::vector<std::uint8_t>& samples) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, components);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
               components == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
  bool ok = true;
  for (int y = 0; y < height && ok; ++y)
    ok = TIFFWriteScanline(
             tif, const_cast<std::uint8_t*>(samples.data() + std::size_t(y) * width * components),
             std::uint32_t(y), 0) == 1;
  TIFFClose(tif);
  return ok;
}

ByteBuffer MakeGif() {
  const std::uint8_t bytes[] = {'G',  'I',  'F',  '8',  '9',  'a', 1,   0,   1,
                                0,    0x80, 0,    0,                // screen 1x1, 2 colours
                                0,    0,    0,    255,  255,  255,  // black, white
                                0x21, 0xFF, 11,   'N',  'E',  'T', 'S', 'C', 'A',
                                'P',  'E',  '2',  '.',  '0',  3,   1,   0,   0,
                                0,    0x21, 0xF9, 4,    0,    10,  0,   0,   0,  // 100 ms
                                0x2C, 0,    0,    0,    0,    1,   0,   1,   0,
                                0,    2,    2,    0x44, 0x01, 0,            // pixel 0 (black)
                                0x21, 0xF9, 4,    0,    10,   0,   0,   0,  //
                                0x2C, 0,    0,    0,    0,    1,   0,   1,   0,
                                0,    2,    2,    0x4C, 0x01, 0,  // pixel 1 (white)
                                0x3B};
  return ByteBuffer(std::begin(bytes), std::end(bytes));
}

// Reads the whole file in 64 KiB chunks. A file that cannot be opened gives an empty buffer, just
// like an empty file.
ByteBuffer ReadFile(const std::string& path) {
  ByteBuffer out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  std::uint8_t chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
  std::fclose(f);
  return out;
}

bool WriteFile(const std::string& path, const ByteBuffer& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty buffer skips fwrite. Success needs both the full write and a clean close.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The length field is big-endian and counts the payload plus its own two bytes: the 6-byte Exif
// header and 28 TIFF bytes give 36. The orientation is cut to one byte.
ByteBuffer ExifSegment(unsigned orientation, bool bigEndian) {
  ByteBuffer tiff = bigEndian ? ByteBuffer{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3,
                                           0, 0, 0, 1, 0, std::uint8_t(orientation), 0, 0, 0, 0,
                                           0, 0, 0, 0}
                              : ByteBuffer{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                                           1, 0, 0, 0, std::uint8_t(orientation), 0, 0, 0, 0, 0,
                                           0, 0, 0, 0};
  ByteBuffer payload = {'E', 'x', 'i', 'f', 0, 0};
  payload.insert(payload.end(), tiff.begin(), tiff.end());
  const std::size_t length = payload.size() + 2;
  ByteBuffer segment = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
  segment.insert(segment.end(), payload.begin(), payload.end());
  return segment;
}

ByteBuffer WithSegment(ByteBuffer jpeg, const ByteBuffer& segment) {
  // Offset 2 is just after the two SOI bytes; the stream is taken by value and returned with the
  // segment added.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

ByteBuffer ClaimingJpegSize(ByteBuffer jpeg, std::uint16_t width, std::uint16_t height) {
  // Scans from just after SOI for the first FF C0 pair that has room for the eight bytes after it.
  // If there is no such pair, the stream is returned unchanged.
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // Marker, length and precision come first; height then width, big-endian.
      jpeg[i + 5] = std::uint8_t(height >> 8);
      jpeg[i + 6] = std::uint8_t(height);
      jpeg[i + 7] = std::uint8_t(width >> 8);
      jpeg[i + 8] = std::uint8_t(width);
      break;
    }
  return jpeg;
}

}  // namespace qv::imaging::test
