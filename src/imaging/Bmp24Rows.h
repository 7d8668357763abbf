#pragma once
// The pixel rows of an uncompressed 24-bit BMP file image, found in place:
// what the encoders that write a snapshot read, without a copy.
#include <cstdint>

#include "base/ByteBuffer.h"
#include "imaging/ImagingError.h"

namespace qv::imaging {

// Blue-green-red rows from the top one on: `stride` bytes from one row's
// start to the next one's, negative for rows stored bottom up.
struct Bmp24Rows {
  std::int64_t width = 0;
  std::int64_t height = 0;
  const std::uint8_t* top = nullptr;
  long long stride = 0;
};

// NotThisFormat when the bytes are no uncompressed 24-bit BMP; Damaged when
// a side is not positive or the bytes hold fewer rows than the header tells.
ImagingResult<Bmp24Rows> FindBmp24Rows(ByteView bmp);

}  // namespace qv::imaging
