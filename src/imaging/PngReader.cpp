#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <algorithm>

#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

struct PngReadState {
  ImageSource* source = nullptr;
  std::uint64_t position = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PixelBytes pixels;
};

void ReadData(png_structp png, png_bytep out, png_size_t count) {
  auto* s = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (s->source->ReadAt(s->position, out, count) != count) png_error(png, "short read");
  s->position += count;
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWarning(png_structp, png_const_charp) {}

// Lays a picture with alpha over white, in place, dropping the alpha byte.
void FlattenOverWhite(std::uint8_t* pixels, std::size_t count, int colourChannels) {
  const std::uint8_t* src = pixels;
  std::uint8_t* dst = pixels;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned alpha = src[colourChannels];
    for (int c = 0; c < colourChannels; ++c)
      *dst++ = std::uint8_t((src[c] * alpha + 255 * (255 - alpha) + 127) / 255);
    src += colourChannels + 1;
  }
}

constexpr png_alloc_size_t kMaxChunkAllocation = png_alloc_size_t(64) << 20;

// Channels once png_set_expand has turned palettes, low bit depths and tRNS
// into plain grey, grey-alpha, RGB or RGBA.
int ExpandedChannels(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_GRAY) return transparency ? 2 : 1;
  if (type == PNG_COLOR_TYPE_GRAY_ALPHA) return 2;
  if (type == PNG_COLOR_TYPE_RGB_ALPHA) return 4;
  return transparency ? 4 : 3;  // RGB or palette
}

// The bytes a decode holds at its peak: our rows, plus libpng's current and
// previous row, which it keeps at the file's sample depth.
std::uint64_t PeakBytes(std::uint64_t width, std::uint64_t height, int channels, int bitDepth) {
  const std::uint64_t sampleBytes = bitDepth == 16 ? 2 : 1;
  const std::uint64_t libpngRows = 2 * (width * channels * sampleBytes + 64);
  return width * height * channels + libpngRows;
}

// Deflate turns at best 258 bytes into two bits: a file holds at most this
// many times its length in rows. Rows are at least their samples long.
bool FileCanHoldRows(png_structp png, png_infop info, std::uint64_t fileSize) {
  constexpr std::uint64_t kBestDeflateRatio = 1032;
  const std::uint64_t bitsPerPixel =
      std::uint64_t(png_get_channels(png, info)) * png_get_bit_depth(png, info);
  const std::uint64_t rowBytes = (png_get_image_width(png, info) * bitsPerPixel + 7) / 8;
  const std::uint64_t rows = png_get_image_height(png, info);
  return rowBytes * rows / kBestDeflateRatio <= fileSize;
}

// After png_read_info: false when the picture is over the pixel budget, its
// decoding would hold more bytes than the budget allows, or the file is far
// too short for it.
bool WithinBudget(PngReadState* s, std::uint64_t maxPixels) {
  const png_uint_32 width = png_get_image_width(s->png, s->info);
  const png_uint_32 height = png_get_image_height(s->png, s->info);
  const int channels = ExpandedChannels(s->png, s->info);
  const int bitDepth = png_get_bit_depth(s->png, s->info);
  return WithinPixelBudget(width, height, maxPixels) &&
         PeakBytes(width, height, channels, bitDepth) <= PictureByteBudget(maxPixels) &&
         FileCanHoldRows(s->png, s->info, s->source->Size());
}

// Decodes every row into s->pixels as 8-bit grey, grey-alpha, RGB or RGBA;
// gives the channel count. Errors leave through png_error.
int DecodeRows(PngReadState* s) {
  const png_uint_32 width = png_get_image_width(s->png, s->info);
  const png_uint_32 height = png_get_image_height(s->png, s->info);
  const int channels = ExpandedChannels(s->png, s->info);
  png_set_expand(s->png);
  png_set_scale_16(s->png);
  const int passes = png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);

  const std::size_t stride = std::size_t(width) * channels;
  if (png_get_channels(s->png, s->info) != channels ||
      png_get_rowbytes(s->png, s->info) != stride ||
      !TryResize(s->pixels, std::uint64_t(stride) * height))
    png_error(s->png, "unexpected layout");
  // Row by row, pass by pass: libpng merges each interlaced pass into the row.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(s->png, s->pixels.data() + y * stride, nullptr);
  return channels;
}

}  // namespace

ImagingResult<> ReadPng(ImageSource& source, std::uint64_t maxPixels, Raster& out) {
  png_byte signature[8];
  if (!source.ReadExact(0, signature, 8) || png_sig_cmp(signature, 0, 8) != 0)
    return Unexpected(ImagingError::NotThisFormat);

  auto state = std::make_unique<PngReadState>();
  PngReadState* const s = state.get();
  s->source = &source;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, OnError, OnWarning);
  if (!s->png) return Unexpected(ImagingError::Damaged);
  s->info = png_create_info_struct(s->png);
  if (!s->info || setjmp(png_jmpbuf(s->png))) {
    png_destroy_read_struct(&s->png, &s->info, nullptr);
    return Unexpected(ImagingError::Damaged);
  }
  png_set_read_fn(s->png, s, ReadData);
  const png_uint_32 sideLimit = png_uint_32(std::min<std::uint64_t>(maxPixels, PNG_UINT_31_MAX));
  png_set_user_limits(s->png, sideLimit, sideLimit);
  png_set_chunk_malloc_max(s->png, kMaxChunkAllocation);
  // Only the pixels matter: every ancillary chunk but tRNS is skipped unread,
  // so compressed text or profiles cost nothing to unpack.
  png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(s->png, s->info);
  if (!WithinBudget(s, maxPixels)) png_error(s->png, "too large");
  const int channels = DecodeRows(s);
  const png_uint_32 width = png_get_image_width(s->png, s->info);
  const png_uint_32 height = png_get_image_height(s->png, s->info);
  png_destroy_read_struct(&s->png, &s->info, nullptr);

  const int colourChannels = channels == 1 || channels == 2 ? 1 : 3;
  if (channels == 2 || channels == 4)
    FlattenOverWhite(s->pixels.data(), std::size_t(width) * height, colourChannels);
  s->pixels.resize(std::size_t(width) * height * colourChannels);
  out.width = int(width);
  out.height = int(height);
  out.ownWidth = out.width;
  out.ownHeight = out.height;
  out.components = colourChannels;
  out.pixels = std::move(s->pixels);
  return {};
}

}  // namespace qv::imaging
