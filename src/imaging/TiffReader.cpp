#include <algorithm>
#include <cstring>
#include <memory>

#include "imaging/SourceReaders.h"
#include "imaging/TiffLibrary.h"

namespace qv::imaging {
namespace {

// libtiff reads through these, from the ImageSource, with its own position.
struct TiffStream {
  ImageSource* source;
  std::uint64_t position = 0;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count) {
  auto* stream = static_cast<TiffStream*>(handle);
  if (count <= 0) return 0;
  std::size_t n = stream->source->ReadAt(stream->position, out, std::size_t(count));
  stream->position += n;
  return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* stream = static_cast<TiffStream*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = stream->position;
  if (whence == SEEK_END) base = stream->source->Size();
  stream->position = base + offset;
  return stream->position;
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<TiffStream*>(handle)->source->Size(); }

int MapProc(thandle_t, void**, toff_t*) { return 0; }

void UnmapProc(thandle_t, void*, toff_t) {}

int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  const TiffLibrary* library;
  void operator()(TIFF* tiff) const { library->close(tiff); }
};

struct OptionsFree {
  const TiffLibrary* library;
  void operator()(TIFFOpenOptions* options) const { library->openOptionsFree(options); }
};

// Classic and big TIFF, in either byte order. Anything else is left to the
// other readers without loading libtiff.
bool StartsLikeTiff(ImageSource& source) {
  unsigned char head[4];
  if (!source.ReadExact(0, head, sizeof head)) return false;
  static const unsigned char kHeads[][4] = {
      {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}};
  for (const auto& known : kHeads) {
    if (std::memcmp(head, known, sizeof head) == 0) return true;
  }
  return false;
}

// Largest single allocation libtiff may make for one file: a strip or tile
// being decoded, or a table. The picture itself is in our own buffer.
constexpr tmsize_t kMaxTiffAllocation = tmsize_t(128) << 20;

// The most decoded bytes one stored byte can give, at best, for each kind of
// compression; far beyond any real picture's ratio, but it bounds what a few
// hundred bytes may claim.
std::uint64_t BestRatio(std::uint16_t compression, std::uint64_t width) {
  switch (compression) {
    case COMPRESSION_NONE:
      return 1;
    case COMPRESSION_PACKBITS:
      return 64;  // two bytes give a run of 128
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
      return std::max<std::uint64_t>(width, 8);  // a blank row in one bit
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
      return 2048;
    default:
      return std::uint64_t(1) << 16;
  }
}

// False when the strips or tiles the file lists cannot hold the picture its
// tags claim: checked before any pixel memory is reserved.
bool HoldsClaimedPicture(const TiffLibrary& library, TIFF* tiff, std::uint64_t fileSize,
                         std::uint32_t width, std::uint32_t height) {
  std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
  library.getField(tiff, TIFFTAG_COMPRESSION, &compression);
  library.getField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  library.getField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const std::uint32_t pieces =
      library.isTiled(tiff) ? library.numberOfTiles(tiff) : library.numberOfStrips(tiff);
  // Every strip or tile takes at least one byte of the file.
  if (pieces == 0 || pieces > fileSize) return false;
  std::uint64_t stored = 0;
  for (std::uint32_t i = 0; i < pieces; ++i) {
    const std::uint64_t offset = library.strileOffset(tiff, i);
    if (offset >= fileSize) continue;
    stored += std::min(library.strileByteCount(tiff, i), fileSize - offset);
  }
  const std::uint64_t claimed =
      (std::uint64_t(width) * bits * samples + 7) / 8 * std::uint64_t(height);
  const std::uint64_t ratio = BestRatio(compression, width);
  return stored > 0 && claimed / ratio <= stored;
}

// libtiff gives premultiplied alpha as A, B, G, R bytes of little-endian
// words; lays the picture over white as red, green, blue, in place.
void RgbaToRgbOverWhite(std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* src = bytes;
  std::uint8_t* dst = bytes;
  for (std::size_t i = 0; i < count; ++i, src += 4, dst += 3) {
    std::uint32_t p;
    std::memcpy(&p, src, 4);
    const unsigned clear = 255 - TIFFGetA(p);
    dst[0] = std::uint8_t(std::min(255u, TIFFGetR(p) + clear));
    dst[1] = std::uint8_t(std::min(255u, TIFFGetG(p) + clear));
    dst[2] = std::uint8_t(std::min(255u, TIFFGetB(p) + clear));
  }
}

}  // namespace

ImagingResult<> ReadTiff(ImageSource& source, std::uint64_t maxPixels, Raster& out) {
  if (!StartsLikeTiff(source)) return Unexpected(ImagingError::NotThisFormat);
  // A TIFF that cannot be read without libtiff has failed, not been missed.
  const TiffLibrary* library = OpenTiffLibrary();
  if (library == nullptr) return Unexpected(ImagingError::Damaged);
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(library->openOptionsAlloc(),
                                                        OptionsFree{library});
  if (!options) return Unexpected(ImagingError::NotThisFormat);
  library->setErrorHandler(options.get(), SilentHandler, nullptr);
  library->setWarningHandler(options.get(), SilentHandler, nullptr);
  library->setMaxSingleMemAlloc(options.get(), kMaxTiffAllocation);

  TiffStream stream{&source};
  std::unique_ptr<TIFF, TiffCloser> tiff(
      library->clientOpenExt("picture", "rm", &stream, ReadProc, WriteProc, SeekProc, CloseProc,
                             SizeProc, MapProc, UnmapProc, options.get()),
      TiffCloser{library});
  if (!tiff) return Unexpected(ImagingError::NotThisFormat);
  std::uint32_t width = 0, height = 0;
  if (!library->getField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !library->getField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
    return Unexpected(ImagingError::NotThisFormat);

  char message[1024];
  if (!WithinPixelBudget(width, height, maxPixels) ||
      !HoldsClaimedPicture(*library, tiff.get(), source.Size(), width, height) ||
      !library->rgbaImageOk(tiff.get(), message))
    return Unexpected(ImagingError::Damaged);
  // libtiff fills four bytes a pixel; they become three in the same buffer.
  const std::size_t count = std::size_t(width) * height;
  if (!TryResize(out.pixels, std::uint64_t(count) * 4)) return Unexpected(ImagingError::Damaged);
  auto* pixels = reinterpret_cast<std::uint32_t*>(out.pixels.data());
  if (!library->readRgbaImageOriented(tiff.get(), width, height, pixels, ORIENTATION_TOPLEFT, 1))
    return Unexpected(ImagingError::Damaged);
  RgbaToRgbOverWhite(out.pixels.data(), count);
  out.pixels.resize(count * 3);
  out.width = int(width);
  out.height = int(height);
  out.ownWidth = out.width;
  out.ownHeight = out.height;
  out.components = 3;
  return {};
}

}  // namespace qv::imaging
