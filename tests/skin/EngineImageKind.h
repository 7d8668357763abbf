#pragma once
// What makes a file a library this system loads, checked on an image.
#include "base/ByteBuffer.h"

namespace qv::skintest {

// Adds a test failure for each way `image` (at least 64 bytes) falls short
// of a shared library of the system built for.
void ExpectLibraryOfThisSystem(ByteView image);

}  // namespace qv::skintest
