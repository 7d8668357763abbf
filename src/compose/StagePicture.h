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
// the format from the content.
void ShowPictureFile(std::string_view path);

}  // namespace qv
