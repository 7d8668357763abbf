#include "runtime/SnapshotFiles.h"

#include "imaging/PngEncoder.h"
#include "runtime/ConvertBytes.h"

namespace qv {
namespace {

ByteBuffer EncodeJpeg(ByteView bmp) { return ConvertBytesToJpeg(bmp, false, 90, true, 0).jpeg; }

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
