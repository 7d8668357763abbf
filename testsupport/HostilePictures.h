#pragma once
// Small files that claim far more picture than they hold, for the tests of
// the decoders' budgets and for the fuzz regression corpus.
#include <cstddef>
#include <cstdint>

#include "base/ByteBuffer.h"

namespace qv::imaging::test {

// A progressive JPEG of width x height with 1, 3 or 4 components and `scans`
// spectral scans that hold no entropy data at all: each costs the decoder a
// pass over the picture for a dozen bytes. `padding` bytes of comment make
// the file longer without adding picture data.
ByteBuffer MakeScanBombJpeg(int width, int height, int components, int scans,
                            std::size_t padding = 0);

// A PNG of width x height, 16-bit RGBA, whose IDAT holds one deflated row
// of zeros at most: nothing like what it claims.
ByteBuffer MakeClaimingPng(std::uint32_t width, std::uint32_t height, bool interlaced);

// An 8 x 8 grey PNG carrying `chunks` zTXt chunks of `textBytes` bytes each
// once inflated: text nobody reads, costing memory and time to unpack.
ByteBuffer MakeTextBombPng(int chunks, std::size_t textBytes);

// An RGB TIFF of width x height with one strip of `stripBytes` bytes,
// uncompressed (compression 1) or deflated (8).
ByteBuffer MakeClaimingTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                            std::uint32_t stripBytes);

// An 8-bit run-length PCX of width x height followed by `dataBytes` bytes of
// maximal runs.
ByteBuffer MakeClaimingPcx(int width, int height, std::size_t dataBytes);

// An icon whose one bitmap claims 10000 x 10000 but holds 32 x 32.
ByteBuffer MakeClaimingIcon();

}  // namespace qv::imaging::test
