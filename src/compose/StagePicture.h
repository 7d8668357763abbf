#pragma once
// The picture area of StageWindow, shared by the handlers that fill it and
// the ones that take what it shows.
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/ConvertBytes.h"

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

// Reads the file whole and gives its bytes to the picture area, which tells
// the format from the content; screen readers name it by the file's name.
void ShowPictureFile(std::string_view path);

// Names the picture the area shows when the window opens, for screen readers.
void NameBuiltInPicture();

// The name of a file without its folder: "cat.jpg" for "/home/a/cat.jpg" or
// "d:\pics\cat.jpg".
std::string_view FileNameOf(std::string_view path);

}  // namespace qv
