/*
 * Tries the converter's readers in order, JPEG first, then BMP, TIFF, PNG and PCX, and returns the
 * first result that is not NotThisFormat; when none takes the source, the last reader's
 * NotThisFormat comes back.
 */
#include "imaging/SourceReaders.h"

namespace qv::imaging {

namespace {

bool TakenBy(const ImagingResult<>& read) {
  return read || read.error() != ImagingError::NotThisFormat;
}

}  // namespace

ImagingResult<> ReadConverterSource(ImageSource& source, std::uint64_t maxPixels, Raster& out) {
  JpegReadOptions jpeg;
  jpeg.maxPixels = maxPixels;
  jpeg.keepGrey = true;
  jpeg.cutShortFails = true;
  ImagingResult<> read = ReadJpeg(source, jpeg, out);
  if (TakenBy(read)) return read;
  for (auto reader : {ReadBmp24, ReadTiff, ReadPng, ReadPcxForConverter}) {
    out = Raster{};
    read = reader(source, maxPixels, out);
    if (TakenBy(read)) return read;
  }
  return read;
}

}  // namespace qv::imaging
