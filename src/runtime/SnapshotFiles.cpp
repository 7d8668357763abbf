/*
 * Turns a BMP snapshot into the chosen file type's bytes, with PNG encoder failures reported as
 * the converter's NotEncoded.
 */
#include "runtime/SnapshotFiles.h"

#include "imaging/PngEncoder.h"
#include "runtime/Converter.h"

namespace qv {
namespace {

RuntimeResult<ByteBuffer> EncodePng(ByteView bmp) {
  return imaging::EncodePngFromBmp(bmp).map_error(
      [](imaging::ImagingError) { return RuntimeError(ConvertError::NotEncoded); });
}

}  // namespace

RuntimeResult<ByteBuffer> EncodeSnapshot(ByteView bmpFileImage, PictureFileType type) {
  switch (type) {
    case PictureFileType::Png: return EncodePng(bmpFileImage);
    case PictureFileType::Jpeg: return ConvertSnapshotToJpeg(bmpFileImage, false, 90, true, 0);
    // BMP needs no encoding: the snapshot's bytes are copied as they are.
    case PictureFileType::Bmp: return ByteBuffer(bmpFileImage.begin(), bmpFileImage.end());
  }
  // Reached only for a value outside the enum, such as one cast from an integer.
  return Unexpected(RuntimeError(ConvertError::BadArguments));
}

}  // namespace qv
