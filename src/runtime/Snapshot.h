#pragma once
// Window snapshots as BMP file images.
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/Controls.h"

namespace qv {

// A 24-bit bottom-up BMP file image of what the window shows, border and child
// windows included, brought to width x height (0 keeps the captured size).
// Handle 0: the primary screen. A handle naming no window: empty.
ByteBuffer SnapshotWindow(WindowHandle handle, int width, int height);

}  // namespace qv
