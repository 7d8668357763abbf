#pragma once
// TIFF bytes written by hand, without libtiff: for tests that must not load
// it, and for pictures that claim more than they hold.
#include <cstdint>

#include "base/ByteBuffer.h"

namespace qv::imaging::test {

// A little-endian RGB TIFF, 8 bits a sample, in one uncompressed-looking
// strip: its directory claims width x height and the compression, and the
// strip holds `strip` as given.
ByteBuffer HandMadeRgbTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                           ByteView strip);

}  // namespace qv::imaging::test
