/*
 * Encodes a snapshot as JPEG in memory, using the same kSavedJpeg settings the save's file
 * conversion uses.
 */
#include "compose/SavedJpeg.h"

namespace qv {

RuntimeResult<ByteBuffer> EncodeSavedJpeg(ByteView snapshot) {
  return ConvertSnapshotToJpeg(snapshot, kSavedJpeg.greyscale, kSavedJpeg.quality,
                            kSavedJpeg.optimizeHuffman, kSavedJpeg.smoothing);
}

}  // namespace qv
