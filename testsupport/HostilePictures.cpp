/*
 * Builds hostile picture files in memory, each made of valid structures that promise far more data
 * than follows. JPEG and PNG fields are written big-endian through small helpers that fill in the
 * lengths and the PNG CRC, the TIFF comes from HandMadeRgbTiff, and the PCX and icon fields are
 * written low byte first.
 */
#include "HostilePictures.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "HandMadeTiff.h"
#include "TestPictures.h"

namespace qv::imaging::test {
namespace {

void PutBe16(ByteBuffer& out, unsigned v) {
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}

void PutBe32(ByteBuffer& out, std::uint32_t v) {
  PutBe16(out, v >> 16);
  PutBe16(out, v & 0xFFFF);
}

void PutSegment(ByteBuffer& out, std::uint8_t marker, const ByteBuffer& body) {
  out.push_back(0xFF);
  out.push_back(marker);
  // The length counts its own two bytes, so a 64-byte body is written with length 66, and a body
  // may hold at most 65533 bytes.
  PutBe16(out, unsigned(body.size() + 2));
  out.insert(out.end(), body.begin(), body.end());
}

void PutPngChunk(ByteBuffer& out, const char* type, const ByteBuffer& data) {
  PutBe32(out, std::uint32_t(data.size()));
  ByteBuffer typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  // The CRC covers the type and the data but not the length field.
  PutBe32(out, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

}  // namespace

ByteBuffer MakeScanBombJpeg(int width, int height, int components, int scans,
                            std::size_t padding) {
  ByteBuffer out = {0xFF, 0xD8};
  while (padding > 0) {
    // Comment bodies are capped at 65000 so each length fits: 150000 padding bytes become segments
    // of 65000, 65000 and 20000.
    std::size_t n = std::min<std::size_t>(padding, 65000);
    PutSegment(out, 0xFE, ByteBuffer(n, 'x'));
    padding -= n;
  }
  ByteBuffer table = {0x00};
  table.insert(table.end(), 64, 1);
  PutSegment(out, 0xDB, table);
  ByteBuffer frame = {8};
  PutBe16(frame, unsigned(height));
  PutBe16(frame, unsigned(width));
  frame.push_back(std::uint8_t(components));
  for (int c = 0; c < components; ++c) frame.insert(frame.end(), {std::uint8_t(c + 1), 0x11, 0});
  PutSegment(out, 0xC2, frame);
  // One AC table with a single one-bit code.
  ByteBuffer huffman = {0x10, 1};
  huffman.insert(huffman.end(), 15, 0);
  huffman.push_back(0x00);
  PutSegment(out, 0xC4, huffman);
  for (int s = 0; s < scans; ++s) {
    // Scans cycle through the components: 3 components and 5 scans name components 1, 2, 3, 1, 2.
    const std::uint8_t component = std::uint8_t(s % components + 1);
    PutSegment(out, 0xDA, {1, component, 0x00, 1, 63, 0});
  }
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

ByteBuffer MakeClaimingPng(std::uint32_t width, std::uint32_t height, bool interlaced) {
  ByteBuffer out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ByteBuffer header;
  PutBe32(header, width);
  PutBe32(header, height);
  // Bit depth 16 and colour type 6 come first, then zero compression and filter methods, and last
  // the interlace flag.
  header.insert(header.end(), {16, 6, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
  PutPngChunk(out, "IHDR", header);
  // A filter byte and a few zero samples, deflated.
  ByteBuffer raw(64, 0);
  uLongf size = compressBound(uLong(raw.size()));
  ByteBuffer packed(size);
  compress(packed.data(), &size, raw.data(), uLong(raw.size()));
  packed.resize(size);
  PutPngChunk(out, "IDAT", packed);
  PutPngChunk(out, "IEND", {});
  return out;
}

ByteBuffer MakeTextBombPng(int chunks, std::size_t textBytes) {
  ByteBuffer png = MakePng(8, 8, 0, 8, std::vector<std::uint8_t>(64, 128));
  ByteBuffer text(textBytes, 'a');
  uLongf size = compressBound(uLong(text.size()));
  ByteBuffer chunk = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  ByteBuffer packed(size);
  compress2(packed.data(), &size, text.data(), uLong(text.size()), 9);
  chunk.insert(chunk.end(), packed.begin(), packed.begin() + std::ptrdiff_t(size));
  // All the zTXt chunks are identical and are inserted together after IHDR, whose 25 bytes are the
  // length 4, type 4, data 13 and CRC 4.
  ByteBuffer texts;
  for (int i = 0; i < chunks; ++i) PutPngChunk(texts, "zTXt", chunk);
  // After the signature and IHDR (8 + 25 bytes).
  png.insert(png.begin() + 33, texts.begin(), texts.end());
  return png;
}

ByteBuffer MakeClaimingTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                            std::uint32_t stripBytes) {
  const ByteBuffer strip(stripBytes, 0);
  return HandMadeRgbTiff(width, height, compression, ByteView(strip.data(), strip.size()));
}

ByteBuffer MakeClaimingPcx(int width, int height, std::size_t dataBytes) {
  ByteBuffer out(128, 0);
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  // Width and height are stored minus one, low byte first: a width of 640 gives 0x7F, 0x02.
  out[8] = std::uint8_t(width - 1);
  out[9] = std::uint8_t((width - 1) >> 8);
  out[10] = std::uint8_t(height - 1);
  out[11] = std::uint8_t((height - 1) >> 8);
  out[65] = 1;
  out[66] = std::uint8_t(width);
  out[67] = std::uint8_t(width >> 8);
  // Each pair adds two bytes, so an odd dataBytes loses its last byte: 5 gives four bytes.
  for (std::size_t i = 0; i + 1 < dataBytes; i += 2) out.insert(out.end(), {0xFF, 0x00});
  return out;
}

ByteBuffer MakeClaimingIcon() {
  ByteBuffer icon = MakeIcon({{32, 16, 32, 32}});
  // Only the low 16 bits of the first image's offset are read, so the icon must stay under 64 KiB.
  const std::size_t image = icon[18] | icon[19] << 8;
  icon[image + 4] = 0x10, icon[image + 5] = 0x27;  // width 10000
  icon[image + 8] = 0x20, icon[image + 9] = 0x4E;  // height 2 x 10000, mask included
  return icon;
}

}  // namespace qv::imaging::test
