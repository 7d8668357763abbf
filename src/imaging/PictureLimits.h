#pragma once
// How much picture the program takes in, wherever a picture comes from: a
// file read, dropped or pasted, or image data dropped or pasted. Each limit
// is checked against what a picture's header claims, before its pixels are
// decoded.
#include <cstdint>

namespace qv::imaging {

// The program's own decoders and the converter: a larger picture is refused
// as memory that cannot be reserved.
inline constexpr std::uint64_t kMaxPicturePixels = 100'000'000;

// A picture file read whole (chosen, dropped, pasted, or given to the
// command): the largest picture above as an uncompressed 32-bit BMP is
// 400 MB, so a larger file holds no picture the program shows and is refused
// unread instead of filling the memory.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t(512) << 20;

// The toolkit's image readers (PNG, WebP, TIFF, GIF...): 4096 x 4096. A file
// under 1 MiB can claim far more (deflate packs 1032 bytes into 1); within
// this the decode stays well under a second and, with its copies, under
// 512 MiB.
inline constexpr std::uint64_t kMaxToolkitPicturePixels = std::uint64_t(4096) * 4096;

// The toolkit's own limit on any one image it decodes (the clipboard's and
// animations' included): the largest picture above at 8 bytes a pixel
// (16-bit RGBA), in MiB.
inline constexpr int kToolkitImageAllocationMiB = 128;

}  // namespace qv::imaging
