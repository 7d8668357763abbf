#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <vector>

#include "imaging/JpegBudget.h"
#include "imaging/JpegSupport.h"
#include "imaging/PictureOrientation.h"
#include "imaging/SourceReaders.h"

namespace qv::imaging {
namespace {

// One decode: the decompressor and everything libjpeg's error exit may leave
// behind. The destructor is the single clean-up path. Steps run inside Run(),
// below its setjmp, and keep their state here rather than in locals, so a
// fatal error's longjmp skips no destructor.
class JpegDecode {
 public:
  JpegDecode(ImageSource& source, const JpegReadOptions& options)
      : source_(source), options_(options) {}
  ~JpegDecode() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  JpegDecode(const JpegDecode&) = delete;
  JpegDecode& operator=(const JpegDecode&) = delete;

  ImagingResult<> Run(Raster& out);

 private:
  bool ReadHeader();
  ImagingResult<> WithinBudget();
  void Start();
  bool AllocateOutput(Raster& out);
  void ReadDirect();
  void ReadConverted(Raster& out);
  void PlaceBand(JDIMENSION firstRow, JDIMENSION rows, Raster& out) const;

  ImageSource& source_;
  const JpegReadOptions options_;
  jpeg_decompress_struct info_{};
  JpegErrorTrap trap_{};
  JpegChunkSource chunks_{};
  JpegWorkLimit work_{};
  bool created_ = false;
  bool headerRead_ = false;
  Orientation orientation_ = Orientation::Upright;
  int components_ = 0;
  int outComponents_ = 0;
  bool cmyk_ = false;  // libjpeg gives CMYK, converted here
  // Turned pictures: kBandRows converted rows, placed together so that each
  // stored column lands as one run of the upright picture.
  static constexpr JDIMENSION kBandRows = 32;
  std::vector<std::uint8_t> row_, band_;
  std::vector<JSAMPROW> rows_;
};

bool TryResizeRows(std::vector<JSAMPROW>& rows, std::size_t count) {
  try {
    rows.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Picks the smallest power-of-two DCT scale whose output still covers the
// drawn size; full size when none does.
void ChooseDctScale(j_decompress_ptr info, int drawWidth, int drawHeight) {
  if (drawWidth <= 0 || drawHeight <= 0) return;
  for (unsigned denom : {8u, 4u, 2u}) {
    info->scale_num = 1;
    info->scale_denom = denom;
    jpeg_calc_output_dimensions(info);
    if (info->output_width >= JDIMENSION(drawWidth) &&
        info->output_height >= JDIMENSION(drawHeight))
      return;
  }
  info->scale_num = 1;
  info->scale_denom = 1;
}

void WidenGrey(const std::uint8_t* grey, std::uint8_t* rgb, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, rgb += 3) rgb[0] = rgb[1] = rgb[2] = grey[x];
}

// The first Exif segment decides; later ones (and a file of thousands of
// them) are not parsed.
Orientation FindOrientation(j_decompress_ptr info) {
  for (jpeg_saved_marker_ptr m = info->marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && IsExifPayload(m->data, m->data_length))
      return ReadExifOrientation(m->data, m->data_length);
  }
  return Orientation::Upright;
}

ImagingResult<> JpegDecode::Run(Raster& out) {
  info_.err = InstallJpegErrorTrap(trap_);
  if (setjmp(trap_.jump))
    return Unexpected(headerRead_ ? ImagingError::Damaged : ImagingError::NotThisFormat);
  jpeg_create_decompress(&info_);
  created_ = true;
  if (!ReadHeader()) return Unexpected(ImagingError::NotThisFormat);
  headerRead_ = true;
  if (auto fits = WithinBudget(); !fits) return fits;
  Start();
  if (!AllocateOutput(out)) return Unexpected(ImagingError::Damaged);
  if (rows_.empty())
    ReadConverted(out);
  else
    ReadDirect();
  jpeg_finish_decompress(&info_);
  return {};
}

// Reads up to the first scan. False for colour spaces this reader does not
// take (it then leaves the file to the other readers).
bool JpegDecode::ReadHeader() {
  const std::uint64_t fileSize = source_.Size();
  info_.mem->max_memory_to_use = long(JpegMemoryLimit(fileSize));
  AttachJpegChunkSource(&info_, chunks_, source_, options_.cutShortFails);
  AttachJpegWorkLimit(&info_, work_);
  if (options_.applyOrientation) jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info_, TRUE);
  const J_COLOR_SPACE space = info_.out_color_space;
  if (space != JCS_RGB && space != JCS_GRAYSCALE && space != JCS_CMYK) return false;
  if (options_.applyOrientation) orientation_ = FindOrientation(&info_);
  return true;
}

ImagingResult<> JpegDecode::WithinBudget() {
  return FitsPixelBudget(info_.image_width, info_.image_height, options_.maxPixels)
      .and_then([this]() -> ImagingResult<> {
        if (JpegFitsBudget(&info_, source_.Size(), options_.cutShortFails)) return {};
        return Unexpected(ImagingError::Damaged);
      });
}

void JpegDecode::Start() {
  work_.maxBlocks = JpegMaxBlockVisits(&info_);
  if (SwapsAxes(orientation_))
    ChooseDctScale(&info_, options_.drawHeight, options_.drawWidth);
  else
    ChooseDctScale(&info_, options_.drawWidth, options_.drawHeight);
  jpeg_start_decompress(&info_);
  components_ = info_.output_components;
  cmyk_ = info_.out_color_space == JCS_CMYK;
  outComponents_ = components_ == 1 && options_.keepGrey ? 1 : 3;
}

// The raster in its upright size, and either row pointers straight into it
// (stored upright, no conversion) or a row to convert from.
bool JpegDecode::AllocateOutput(Raster& out) {
  const JDIMENSION w = info_.output_width, h = info_.output_height;
  const bool swap = SwapsAxes(orientation_);
  // Read straight into the raster, libjpeg writes every byte of it.
  const bool direct =
      components_ == outComponents_ && !cmyk_ && orientation_ == Orientation::Upright;
  if (!AllocateRaster(out, int(swap ? h : w), int(swap ? w : h), outComponents_,
                      direct ? NewBytes::WrittenByDecoder : NewBytes::Zero))
    return false;
  // Decoded at a smaller scale, the picture keeps its own size for placement.
  out.ownWidth = int(swap ? info_.image_height : info_.image_width);
  out.ownHeight = int(swap ? info_.image_width : info_.image_height);
  if (direct) {
    if (!TryResizeRows(rows_, h)) return false;
    const std::size_t stride = std::size_t(w) * outComponents_;
    for (JDIMENSION y = 0; y < h; ++y) rows_[y] = out.pixels.data() + y * stride;
    return true;
  }
  return TryResize(row_, std::uint64_t(w) * components_) &&
         (orientation_ == Orientation::Upright ||
          TryResize(band_, std::uint64_t(w) * outComponents_ * kBandRows));
}

void JpegDecode::ReadDirect() {
  while (info_.output_scanline < info_.output_height) {
    const JDIMENSION at = info_.output_scanline;
    jpeg_read_scanlines(&info_, rows_.data() + at, info_.output_height - at);
  }
}

// Converts each row (CMYK to RGB or words, grey to RGB) straight into the
// raster when the picture is stored upright, else into a band of rows that is
// then turned.
void JpegDecode::ReadConverted(Raster& out) {
  const bool upright = orientation_ == Orientation::Upright;
  const std::size_t outStride = std::size_t(info_.output_width) * outComponents_;
  JSAMPROW row = row_.data();
  JDIMENSION bandStart = 0;
  while (info_.output_scanline < info_.output_height) {
    const JDIMENSION at = info_.output_scanline;
    std::uint8_t* target = upright ? out.pixels.data() + at * outStride
                                   : band_.data() + (at - bandStart) * outStride;
    if (components_ == outComponents_ && !cmyk_) row = target;
    if (jpeg_read_scanlines(&info_, &row, 1) != 1) continue;
    if (cmyk_)
      CmykRowToRgb(row, target, int(info_.output_width), info_.saw_Adobe_marker);
    else if (components_ != outComponents_)
      WidenGrey(row, target, info_.output_width);
    const JDIMENSION done = info_.output_scanline;
    if (!upright && (done - bandStart == kBandRows || done == info_.output_height)) {
      PlaceBand(bandStart, done - bandStart, out);
      bandStart = done;
    }
  }
}

// Copies the band's rows to where the orientation puts them; when the axes
// swap, a stored column at a time, whose pixels then lie next to each other.
void JpegDecode::PlaceBand(JDIMENSION firstRow, JDIMENSION rows, Raster& out) const {
  const std::size_t size = std::size_t(outComponents_);
  const JDIMENSION w = info_.output_width;
  const std::size_t stride = std::size_t(w) * size;
  const PixelPlacement p = PlacementFor(orientation_, w, info_.output_height);
  std::uint8_t* const pixels = out.pixels.data();
  const std::int64_t first = p.origin + std::int64_t(firstRow) * p.stepY;
  if (!SwapsAxes(orientation_)) {
    // Mirrored or upside down: each row stays a row.
    for (JDIMENSION r = 0; r < rows; ++r) {
      std::int64_t at = first + std::int64_t(r) * p.stepY;
      const std::uint8_t* from = band_.data() + r * stride;
      for (JDIMENSION x = 0; x < w; ++x, at += p.stepX, from += size)
        std::copy(from, from + size, pixels + std::size_t(at) * size);
    }
    return;
  }
  for (JDIMENSION x = 0; x < w; ++x) {
    std::int64_t at = first + std::int64_t(x) * p.stepX;
    const std::uint8_t* from = band_.data() + x * size;
    for (JDIMENSION r = 0; r < rows; ++r, at += p.stepY, from += stride)
      std::copy(from, from + size, pixels + std::size_t(at) * size);
  }
}

}  // namespace

ImagingResult<> ReadJpeg(ImageSource& source, const JpegReadOptions& options, Raster& out) {
  std::uint8_t signature[2];
  if (!source.ReadExact(0, signature, 2) || signature[0] != 0xFF || signature[1] != 0xD8)
    return Unexpected(ImagingError::NotThisFormat);
  // On the heap: the decompressor and its chunk buffer are a few kilobytes.
  auto decode = std::make_unique<JpegDecode>(source, options);
  return decode->Run(out);
}

}  // namespace qv::imaging
