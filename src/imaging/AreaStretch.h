#pragma once
// Shrinking a picture of 24-bit RGB pixels along both sides by area
// averaging: each target pixel is the mean of the
// source pixels under it, each weighted by how much of it is covered, in the
// same fixed-point arithmetic, with the same truncations, as Qt 6's smooth
// scaling of a 32-bit RGB image that shrinks both ways. The result is that scaling's bytes exactly, so a
// saved picture does not change with the stretch that made it.
//
// Each source row's horizontal sums are made once and shared by the target
// rows that cover it (Qt makes them again for every target row), and the
// sums are vectorised on x86.
#include <cstddef>
#include <cstdint>

namespace qv::imaging {

// Source bytes: `height` rows of `width` pixels, each its red, green and
// blue bytes, `stride` bytes apart (a 24-bit RGB picture as the JPEG decoder
// writes it). Shrunk to the bytes Qt gives for the same picture in 32-bit
// words (Format_RGB32).
struct RgbBytes {
  const std::uint8_t* bytes = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
};

// Whether AreaShrink takes this stretch: both sides get smaller (and stay
// above zero), and the target is small enough for the fixed-point weights.
bool AreaShrinkTakes(int fromWidth, int fromHeight, int toWidth, int toHeight);

// Writes the shrunk picture to `out`, toHeight rows of toWidth 0xFFRRGGBB
// words packed.
// False, with nothing written, when AreaShrinkTakes is false or the working
// memory cannot be had.
bool AreaShrink(const RgbBytes& from, std::uint32_t* out, int toWidth, int toHeight);

}  // namespace qv::imaging
