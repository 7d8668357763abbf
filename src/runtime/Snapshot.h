#pragma once
// Control snapshots as BMP file images.
#include "base/ByteBuffer.h"
#include "runtime/Controls.h"

namespace qv {

// A 24-bit bottom-up BMP file image of what the control shows, border and
// child windows included, drawn at its own size in logical pixels whatever
// the screen's scale, so the same composition gives the same pixels on every
// screen and without one; windows lying over it on screen do not leak in.
// Empty when the handle names no control or width x height is not the
// control's size.
ByteBuffer SnapshotWindow(WindowHandle handle, int width, int height);

}  // namespace qv
