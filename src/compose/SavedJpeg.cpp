#include "compose/SavedJpeg.h"

namespace qv {

JpegConversion EncodeSavedJpeg(ByteView snapshot) {
  return ConvertBytesToJpeg(snapshot, kSavedJpeg.greyscale, kSavedJpeg.quality,
                            kSavedJpeg.optimizeHuffman, kSavedJpeg.smoothing);
}

}  // namespace qv
