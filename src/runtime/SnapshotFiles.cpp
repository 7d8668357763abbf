#include "runtime/SnapshotFiles.h"

#include "imaging/ImageSource.h"
#include "imaging/JpegConverter.h"
#include "imaging/PngEncoder.h"

namespace qv {
namespace {

constexpr imaging::JpegEncodeSettings kJpegSettings{
    .greyscale = false, .quality = 90, .optimizeHuffman = true, .smoothing = 0};

ByteBuffer EncodeJpeg(ByteView bmp) {
  imaging::MemorySource source(bmp);
  ByteBuffer jpeg;
  if (imaging::ConvertPictureToJpeg(source, kJpegSettings, jpeg) != imaging::JpegExport::Done)
    return {};
  return jpeg;
}

}  // namespace

ByteBuffer EncodeSnapshot(ByteView bmpFileImage, PictureFileType type) {
  switch (type) {
    case PictureFileType::Png: return imaging::EncodePngFromBmp(bmpFileImage);
    case PictureFileType::Jpeg: return EncodeJpeg(bmpFileImage);
    case PictureFileType::Bmp: return ByteBuffer(bmpFileImage.begin(), bmpFileImage.end());
  }
  return {};
}

}  // namespace qv
