#pragma once
// The JPEG converter: over files in the program's path form, and on a
// picture held in memory, with the same readers and encoder.
#include "base/ByteBuffer.h"
#include "runtime/RuntimeResult.h"
#include "runtime/Paths.h"

namespace qv {

// Converts the picture file at sourcePath (JPEG, 24-bit BMP, TIFF, PNG, PCX;
// told from its content) into a JPEG at targetPath; both are program paths
// resolved by ResolveHostPath. Quality 1 to 100, smoothing 0 to 100. The
// target is replaced only by a complete file (ReplaceWholeFile). The error is
// a ConvertError, or the OsError of a target not written.
RuntimeResult<> ConvertToJpeg(const ProgramPath& sourcePath, const ProgramPath& targetPath,
                              bool greyscale, int quality, bool optimizeHuffman, int smoothing);

// Converts the picture file image `picture` (any format ConvertToJpeg reads)
// into the bytes of a JPEG file. The error is a ConvertError: Unreadable,
// BadArguments, or NotEncoded when the encoder stopped.
RuntimeResult<ByteBuffer> ConvertBytesToJpeg(ByteView picture, bool greyscale, int quality,
                                             bool optimizeHuffman, int smoothing);

// ConvertBytesToJpeg for a snapshot, an uncompressed 24-bit BMP file image:
// the same JPEG, encoded from the snapshot's rows where they lie.
RuntimeResult<ByteBuffer> ConvertSnapshotToJpeg(ByteView bmpFileImage, bool greyscale, int quality,
                                                bool optimizeHuffman, int smoothing);

}  // namespace qv
