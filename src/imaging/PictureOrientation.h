#pragma once
// EXIF orientation: how a stored picture is turned to be shown upright.
#include <cstddef>
#include <cstdint>

namespace qv::imaging {

// The eight EXIF Orientation values; 1 is upright as stored.
enum class Orientation : std::uint8_t {
  Upright = 1,
  MirroredLeftRight = 2,
  UpsideDown = 3,
  MirroredTopBottom = 4,
  Transposed = 5,
  TurnedRight = 6,  // to be shown, turn it 90 degrees clockwise
  Transversed = 7,
  TurnedLeft = 8,  // to be shown, turn it 90 degrees anticlockwise
};

// True when an APP1 segment's payload starts with the Exif header.
bool IsExifPayload(const std::uint8_t* payload, std::size_t size);

// The Orientation tag of an APP1 Exif segment's payload ("Exif\0\0" then a
// TIFF structure); Upright when it has none or an invalid one.
Orientation ReadExifOrientation(const std::uint8_t* payload, std::size_t size);

// Orientations 5 to 8 swap width and height.
inline bool SwapsAxes(Orientation o) { return std::uint8_t(o) >= 5; }

// Where stored pixels land in the upright picture: stored pixel (x, y) goes to
// upright pixel index origin + x * stepX + y * stepY.
struct PixelPlacement {
  std::int64_t origin, stepX, stepY;
};

PixelPlacement PlacementFor(Orientation o, std::int64_t storedWidth, std::int64_t storedHeight);

}  // namespace qv::imaging
