#pragma once
// Window snapshots and the JPEG converter, in the program's path form.
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/Controls.h"

namespace qv {

// A 24-bit bottom-up BMP file image of what the window shows, border and child
// windows included, brought to width x height (0 keeps the captured size).
// Handle 0: the primary screen. A handle naming no window: empty.
ByteBuffer SnapshotWindow(WindowHandle handle, int width, int height);

// The converter's result codes.
enum ConvertResult : int {
  ConvertOk = 1,             // the JPEG file was written completely
  ConvertNoSource = -1,      // no file exists under sourcePath
  ConvertUnreadable = -3,    // no reader accepted the source, or it failed part-way
  ConvertWriteFailed = -4,   // the JPEG was not written (see LastWriteFailure)
  ConvertBadArguments = -7,  // a path not given, quality or smoothing out of range
};

// Converts the picture file at sourcePath (JPEG, 24-bit BMP, TIFF, PNG, PCX;
// told from its content) into a JPEG at targetPath; both are program paths
// resolved by ResolveHostPath. Quality 1 to 100, smoothing 0 to 100. The
// target is replaced only by a complete file (WriteWholeFile's writer).
ConvertResult ConvertToJpeg(std::string_view sourcePath, std::string_view targetPath,
                            bool greyscale, int quality, bool optimizeHuffman, int smoothing);

}  // namespace qv
