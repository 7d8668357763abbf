/*
 * Turns the rows of a 24-bit BMP into a PNG held in memory. FindBmp24Rows finds the rows, Encode
 * writes them one by one through libpng, and AppendData collects the output in a ByteBuffer.
 * libpng errors jump back to the setjmp in Encode, which then returns an empty buffer that
 * EncodePngFromBmp reports as EncoderFailed.
 */
#include "imaging/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <memory>
#include <new>

#include "imaging/Bmp24Rows.h"

namespace qv::imaging {
namespace {

// A failed append is handed to png_error, so it leaves through the same jump as libpng's own
// errors instead of a C++ exception passing through libpng.
void AppendData(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<ByteBuffer*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// Must not return: the jump lands at the setjmp in Encode.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings are dropped; only errors stop the encode.
void OnWarning(png_structp, png_const_charp) {}

// libpng's writer, destroyed on every way out, a longjmp from OnError
// included, as it lands in the function that owns this object.
struct Writer {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Writer() { png_destroy_write_struct(&png, &info); }
};

ByteBuffer Encode(const Bmp24Rows& rows) {
  ByteBuffer out;
  auto writer = std::make_unique<Writer>();
  Writer& w = *writer;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!w.png) return {};
  w.info = png_create_info_struct(w.png);
  // setjmp returns nonzero when an error jumps back here, and the encode then gives an empty
  // buffer.
  if (!w.info || setjmp(png_jmpbuf(w.png))) return {};
  png_set_write_fn(w.png, &out, AppendData, FlushNothing);
  png_set_IHDR(w.png, w.info, png_uint_32(rows.width), png_uint_32(rows.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  // BMP rows are blue-green-red; libpng swaps each pixel to red-green-blue as it writes.
  png_set_bgr(w.png);
  for (int y = 0; y < rows.height; ++y) {
    // rows.top is the picture's top row, and stride steps to the next row down, whichever way the
    // BMP stores them.
    const std::uint8_t* row = rows.top + y * rows.stride;
    png_write_row(w.png, const_cast<png_bytep>(row));
  }
  png_write_end(w.png, nullptr);
  return out;
}

}  // namespace

ImagingResult<ByteBuffer> EncodePngFromBmp(ByteView bmp) {
  const ImagingResult<Bmp24Rows> rows = FindBmp24Rows(bmp);
  if (!rows) return Unexpected(rows.error());
  // PNG widths and heights cannot exceed 2^31 - 1.
  if (rows->width > PNG_UINT_31_MAX || rows->height > PNG_UINT_31_MAX)
    return Unexpected(ImagingError::Damaged);
  ByteBuffer png = Encode(*rows);
  // A written PNG always holds at least its signature, so an empty buffer can only mean failure.
  if (png.empty()) return Unexpected(ImagingError::EncoderFailed);
  return png;
}

}  // namespace qv::imaging
