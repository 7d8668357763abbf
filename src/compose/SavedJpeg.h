#pragma once
// The JPEG a save makes of the picture area's snapshot.
#include "base/ByteBuffer.h"
#include "runtime/Converter.h"

namespace qv {

// How a save turns the snapshot into its JPEG.
struct SavedJpegSettings {
  bool greyscale = false;
  int quality = 30;
  bool optimizeHuffman = true;
  int smoothing = 0;
};
inline constexpr SavedJpegSettings kSavedJpeg{};

// The JPEG a save makes of a snapshot, made in memory with the converter's
// code and the save's settings: the same bytes as the converted file. The
// error is the converter's ConvertError.
RuntimeResult<ByteBuffer> EncodeSavedJpeg(ByteView snapshot);

}  // namespace qv
