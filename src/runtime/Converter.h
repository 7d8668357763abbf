#pragma once
// The JPEG converter over files, in the program's path form.
#include "runtime/Paths.h"

#include "runtime/platform/WriteError.h"

namespace qv {

// The converter's result codes.
enum ConvertResult : int {
  ConvertOk = 1,             // the JPEG file was written completely
  ConvertNoSource = -1,      // no file exists under sourcePath
  ConvertUnreadable = -3,    // no reader accepted the source, or it failed part-way
  ConvertWriteFailed = -4,   // the JPEG was not written (the outcome's writeError says why)
  ConvertBadArguments = -7,  // a path not given, quality or smoothing out of range
};

// A conversion's result with, when the target could not be written, why not
// (None whenever the conversion stopped before writing or succeeded).
struct ConvertOutcome {
  ConvertResult result = ConvertOk;
  WriteError writeError = WriteError::None;
};

// Converts the picture file at sourcePath (JPEG, 24-bit BMP, TIFF, PNG, PCX;
// told from its content) into a JPEG at targetPath; both are program paths
// resolved by ResolveHostPath. Quality 1 to 100, smoothing 0 to 100. The
// target is replaced only by a complete file (ReplaceWholeFile).
ConvertOutcome ConvertToJpeg(const ProgramPath& sourcePath, const ProgramPath& targetPath,
                             bool greyscale, int quality, bool optimizeHuffman, int smoothing);

}  // namespace qv
