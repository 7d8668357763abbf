#pragma once
// The picture area of StageWindow, shared by the handlers that fill it and
// the ones that take what it shows.
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/ConvertBytes.h"
#include "runtime/Paths.h"

namespace qv {

// How a save turns the snapshot into its JPEG.
struct SavedJpegSettings {
  bool greyscale = false;
  int quality = 30;
  bool optimizeHuffman = true;
  int smoothing = 0;
};
inline constexpr SavedJpegSettings kSavedJpeg{};

// What the picture area shows, border and captions included, as the 352 x 584
// 24-bit BMP file image that a save writes; empty when it cannot be taken.
ByteBuffer SnapshotStagePicture();

// The JPEG a save makes of a snapshot, made in memory with the converter's
// code and the save's settings: the same bytes as the converted file.
JpegConversion EncodeSavedJpeg(ByteView snapshot);

// Reads the file, at exactly the path the system gave, whole and gives its
// bytes to the picture area, which tells the format from the content; screen
// readers name it by the file's name.
void ShowPictureFile(const HostPath& path);

// Names the picture the area shows when the window opens, for screen readers.
void NameBuiltInPicture();

// Names the picture by the name of the file it came from, as a person reads
// it: "a\b.jpg" for "/home/a/a\b.jpg".
void NamePictureByFile(const HostPath& path);

}  // namespace qv
