#pragma once
// The picture area of StageWindow, shared by the handlers that fill it and
// the ones that take what it shows.
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/Paths.h"

namespace qv {

// What the picture area shows, border and captions included, as the 352 x 584
// 24-bit BMP file image that a save writes; empty when it cannot be taken.
ByteBuffer SnapshotStagePicture();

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
