#include "imaging/JpegEncoder.h"

#include <memory>

#include "imaging/JpegSupport.h"

namespace qv::imaging {
namespace {

// libjpeg's destination manager first, so libjpeg's dest pointer is also a
// BufferDestination*: the output grows in a ByteBuffer.
struct BufferDestination {
  jpeg_destination_mgr manager;
  ByteBuffer* out;
};

constexpr std::size_t kGrowth = 16384;

BufferDestination& Destination(j_compress_ptr info) {
  return *reinterpret_cast<BufferDestination*>(info->dest);
}

void StartBuffer(j_compress_ptr info) {
  BufferDestination& d = Destination(info);
  d.out->resize(kGrowth);
  d.manager.next_output_byte = d.out->data();
  d.manager.free_in_buffer = d.out->size();
}

boolean GrowBuffer(j_compress_ptr info) {
  BufferDestination& d = Destination(info);
  const std::size_t used = d.out->size();
  d.out->resize(used * 2);
  d.manager.next_output_byte = d.out->data() + used;
  d.manager.free_in_buffer = d.out->size() - used;
  return TRUE;
}

void FinishBuffer(j_compress_ptr info) {
  BufferDestination& d = Destination(info);
  d.out->resize(d.out->size() - d.manager.free_in_buffer);
}

// libjpeg's compressor, destroyed on every way out (a longjmp from the error
// trap included, as it lands in the function that owns this object).
struct Compressor {
  jpeg_compress_struct info{};
  JpegErrorTrap trap{};
  BufferDestination destination{};
  std::vector<std::uint8_t> row;  // a converted row, when the input needs one
  ~Compressor() { jpeg_destroy_compress(&info); }
};

void AttachBuffer(Compressor& c, ByteBuffer& out) {
  c.destination.out = &out;
  c.destination.manager.init_destination = StartBuffer;
  c.destination.manager.empty_output_buffer = GrowBuffer;
  c.destination.manager.term_destination = FinishBuffer;
  c.info.dest = &c.destination.manager;
}

// Blue-first colour rows go to libjpeg as they are: its colour conversion
// takes each channel from where the order puts it, so the file is the same.
J_COLOR_SPACE InputSpace(int components, bool blueFirst) {
  if (components == 3) return blueFirst ? JCS_EXT_BGR : JCS_RGB;
  return components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
}

// The number of components libjpeg is given: the picture's own, or the one
// or three that a grey or colour output needs; 0 when it cannot be had.
int EncoderComponents(int pictureComponents, bool greyscale) {
  if (greyscale) return pictureComponents == 1 || pictureComponents == 3 ? 1 : 0;
  if (pictureComponents == 1) return 3;
  return pictureComponents == 3 || pictureComponents == 4 ? pictureComponents : 0;
}

void RgbToGrey(const std::uint8_t* rgb, std::uint8_t* grey, int width, bool blueFirst) {
  const int red = blueFirst ? 2 : 0, blue = 2 - red;
  for (int x = 0; x < width; ++x, rgb += 3)
    grey[x] = std::uint8_t((77 * rgb[red] + 150 * rgb[1] + 29 * rgb[blue] + 128) >> 8);
}

void GreyToRgb(const std::uint8_t* grey, std::uint8_t* rgb, int width) {
  for (int x = 0; x < width; ++x, rgb += 3) rgb[0] = rgb[1] = rgb[2] = grey[x];
}

void ApplySettings(Compressor& c, const PixelRows& picture, int components,
                   const JpegEncodeSettings& settings) {
  c.info.image_width = JDIMENSION(picture.width);
  c.info.image_height = JDIMENSION(picture.height);
  c.info.input_components = components;
  c.info.in_color_space = InputSpace(components, picture.blueFirst);
  jpeg_set_defaults(&c.info);
  c.info.optimize_coding = settings.optimizeHuffman ? TRUE : FALSE;
  c.info.smoothing_factor = settings.smoothing;
  jpeg_set_quality(&c.info, settings.quality, TRUE);
  if (settings.progressive) jpeg_simple_progression(&c.info);
}

void WriteRows(Compressor& c, const PixelRows& picture, int components) {
  const long long stride =
      picture.stride != 0 ? picture.stride : (long long)picture.width * picture.components;
  while (c.info.next_scanline < c.info.image_height) {
    const std::uint8_t* source = picture.pixels + (long long)c.info.next_scanline * stride;
    JSAMPROW row = const_cast<JSAMPROW>(source);
    if (components != picture.components) {
      row = c.row.data();
      if (components == 1)
        RgbToGrey(source, row, picture.width, picture.blueFirst);
      else
        GreyToRgb(source, row, picture.width);
    }
    jpeg_write_scanlines(&c.info, &row, 1);
  }
}

}  // namespace

bool EncodeJpeg(const PixelRows& picture, const JpegEncodeSettings& settings, ByteBuffer& out) {
  const int components = EncoderComponents(picture.components, settings.greyscale);
  if (components == 0 || picture.width < 1 || picture.height < 1 || picture.pixels == nullptr)
    return false;
  auto compressor = std::make_unique<Compressor>();
  Compressor& c = *compressor;
  if (components != picture.components &&
      !TryResize(c.row, std::uint64_t(picture.width) * components))
    return false;
  c.info.err = InstallJpegErrorTrap(c.trap);
  if (setjmp(c.trap.jump)) {
    out.clear();
    return false;
  }
  jpeg_create_compress(&c.info);
  AttachBuffer(c, out);
  ApplySettings(c, picture, components, settings);
  jpeg_start_compress(&c.info, TRUE);
  WriteRows(c, picture, components);
  jpeg_finish_compress(&c.info);
  return true;
}

}  // namespace qv::imaging
