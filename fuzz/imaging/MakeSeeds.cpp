// Writes the seed corpus of the imaging fuzz targets: one small file of each
// kind and variant the decoders know; and, given a second folder, the files
// that claim far more picture than they hold, for the regression cases.
// Usage: imaging_make_fuzz_seeds <corpus-folder> [regressions-folder]
#include <png.h>

#include <cstdio>
#include <string>

#include "HostilePictures.h"
#include "TestPictures.h"

using namespace qv::imaging::test;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus-folder> [regressions-folder]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int failures = 0;
  // Failures are counted, not fatal, so every seed is still attempted. Any failure makes the exit
  // code 1.
  auto put = [&](const std::string& name, const qv::ByteBuffer& bytes) {
    if (!WriteFile(dir + "/" + name, bytes)) ++failures;
  };

  std::vector<std::uint8_t> rgb = SmoothRgb(16, 12);
  std::vector<std::uint8_t> grey(16 * 12);
  // Grey keeps the first byte of each RGB pixel: 16 x 12 = 192 bytes.
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = rgb[i * 3];
  std::vector<std::uint8_t> cmyk;
  // Four bytes a pixel: the pixel's first RGB byte, then the fixed 200, 90 and 255.
  for (std::size_t i = 0; i < grey.size(); ++i) cmyk.insert(cmyk.end(), {rgb[i * 3], 200, 90, 255});
  // The third setting matches the bytes a pixel of the input: 3 for rgb, 1 for grey, 4 for cmyk.
  put("colour.jpg", EncodeJpeg(16, 12, rgb, {75, false, 3}));
  put("progressive.jpg", EncodeJpeg(16, 12, rgb, {75, true, 3}));
  put("grey.jpg", EncodeJpeg(16, 12, grey, {75, false, 1}));
  put("cmyk.jpg", EncodeJpeg(16, 12, cmyk, {75, false, 4}));
  put("exif-turned-right.jpg", WithSegment(EncodeJpeg(16, 12, rgb, {75, false, 3}),
                                           ExifSegment(6, false)));
  put("exif-transversed-big-endian.jpg",
      WithSegment(EncodeJpeg(16, 12, grey, {75, true, 1}), ExifSegment(7, true)));
  qv::ByteBuffer cut = EncodeJpeg(16, 12, rgb, {75, true, 3});
  // Keeps the first two thirds of the file, rounded down by integer division, so the end of the
  // JPEG is missing.
  cut.resize(cut.size() * 2 / 3);
  put("cut-off.jpg", cut);

  std::vector<std::uint32_t> indices, colours;
  // 35 pixels for 7 x 5. Indices cycle 0 to 3 to fit the four-entry palette, and colours are
  // masked to 24 bits. For example, i = 2 gives 0x0E0A06.
  for (int i = 0; i < 7 * 5; ++i) {
    indices.push_back(std::uint32_t(i % 4));
    colours.push_back(std::uint32_t(i) * 0x070503u & 0xFFFFFF);
  }
  const std::vector<std::uint32_t> palette = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
  // Every pixel takes index 1 of a two-entry palette.
  put("1bit.bmp",
      MakeBmp(7, 5, std::vector<std::uint32_t>(35, 1), {1, false, 0, 40, {0, 0xFFFFFF}}));
  put("4bit.bmp", MakeBmp(7, 5, indices, {4, false, 0, 40, palette, 4}));
  put("8bit-v5.bmp", MakeBmp(7, 5, indices, {8, false, 0, 124, palette, 4}));
  put("8bit-core.bmp", MakeBmp(7, 5, indices, {8, false, 0, 12, palette}));
  put("24bit.bmp", MakeBmp(7, 5, colours, {24, false, 0, 40, {}}));
  put("24bit-top-down.bmp", MakeBmp(7, 5, colours, {24, true, 0, 40, {}}));
  put("32bit.bmp", MakeBmp(7, 5, colours, {32, false, 0, 40, {}}));
  put("16bit.bmp", MakeBmp(7, 5, colours, {16, false, 0, 40, {}}));

  put("icon.ico", MakeIcon({{16, 0, 16, 16}, {32, 16, 32, 32}}));
  put("cursor.cur", MakeIcon({{16, 0, 16, 16}}, true));
  put("png-entry.ico", MakeIcon({{0, 0, 8, 8, true}}));
  put("animated.gif", MakeGif());

  std::vector<std::uint32_t> pcxPalette(256);
  // A grey ramp: entry i repeats i in all three bytes, so entry 128 is 0x808080.
  for (int i = 0; i < 256; ++i) pcxPalette[i] = std::uint32_t(i) * 0x010101u;
  put("8bit.pcx", MakePcx(7, 5, 8, 1, indices, pcxPalette));
  put("1bit.pcx", MakePcx(7, 5, 1, 1, indices));
  put("24bit.pcx", MakePcx(7, 5, 8, 3, colours));

  std::vector<std::uint8_t> rgba;
  // 64 pixels whose fourth byte runs 0, 3, 6 up to 189.
  for (int i = 0; i < 8 * 8; ++i)
    rgba.insert(rgba.end(), {std::uint8_t(i * 4), 128, 40, std::uint8_t(i * 3)});
  // grey16 holds two bytes a sample. packed4 holds 4 bytes a row, for 8 pixels of four bits each,
  // over 8 rows.
  std::vector<std::uint8_t> grey16(8 * 8 * 2, 0x80), packed4(4 * 8, 0x12);
  put("rgba.png", MakePng(8, 8, PNG_COLOR_TYPE_RGBA, 8, rgba));
  put("grey16.png", MakePng(8, 8, PNG_COLOR_TYPE_GRAY, 16, grey16));
  put("palette4-interlaced.png", MakePng(8, 8, PNG_COLOR_TYPE_PALETTE, 4, packed4, true));

  std::vector<std::uint8_t> tiffRgb = SmoothRgb(8, 6);
  // TIFFs are written by path rather than through put, so their failures are counted here.
  if (!WriteTiff(dir + "/rgb.tif", 8, 6, 3, tiffRgb)) ++failures;
  if (!WriteTiff(dir + "/grey.tif", 8, 6, 1, std::vector<std::uint8_t>(48, 99))) ++failures;
  // Regression files are written only when a second folder is given.
  if (argc == 3) {
    const std::string regressions = argv[2];
    // Like put, but it writes into the regressions folder.
    auto bomb = [&](const std::string& name, const qv::ByteBuffer& bytes) {
      if (!WriteFile(regressions + "/" + name, bytes)) ++failures;
    };
    bomb("jpeg-scan-bomb-grey.jpg", MakeScanBombJpeg(10000, 10000, 1, 500));
    bomb("jpeg-scan-bomb-colour.jpg", MakeScanBombJpeg(10000, 10000, 3, 500));
    bomb("jpeg-scan-bomb-cmyk.jpg", MakeScanBombJpeg(10000, 10000, 4, 500));
    bomb("jpeg-scan-bomb-padded.jpg", MakeScanBombJpeg(4000, 4000, 1, 500, 40000));
    bomb("jpeg-scan-bomb-colour-padded.jpg", MakeScanBombJpeg(5000, 5000, 3, 500, 300000));
    bomb("png-wide-interlaced-16bit.png", MakeClaimingPng(100'000'000, 1, true));
    bomb("png-tall.png", MakeClaimingPng(1, 100'000'000, false));
    bomb("tiff-claims-10000-square.tif", MakeClaimingTiff(10000, 10000, 1, 300));
    bomb("tiff-deflate-claims-10000-square.tif", MakeClaimingTiff(10000, 10000, 8, 300));
    bomb("pcx-claims-10000-square.pcx", MakeClaimingPcx(10000, 10000, 400));
    bomb("ico-claims-10000-square.ico", MakeClaimingIcon());
    // The cast makes the shift happen in size_t, giving 67,108,864.
    bomb("png-text-bomb.png", MakeTextBombPng(4, std::size_t(64) << 20));
  }
  return failures == 0 ? 0 : 1;
}
