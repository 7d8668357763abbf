#pragma once
// The picture area of StageWindow, shared by the handlers that fill it and
// the ones that take what it shows.
#include <string_view>

#include "base/ByteBuffer.h"

namespace qv {

// What the picture area shows, border and captions included, as the 352 x 584
// 24-bit BMP file image that a save writes; empty when it cannot be taken.
ByteBuffer SnapshotStagePicture();

// Reads the file whole and gives its bytes to the picture area, which tells
// the format from the content; screen readers name it by the file's name.
void ShowPictureFile(std::string_view path);

// Names the picture the area shows when the window opens, for screen readers.
void NameBuiltInPicture();

// The name of a file without its folder: "cat.jpg" for "/home/a/cat.jpg" or
// "d:\pics\cat.jpg".
std::string_view FileNameOf(std::string_view path);

}  // namespace qv
