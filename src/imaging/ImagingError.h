#pragma once
// Why the codecs made nothing of a picture. Every fallible codec entry
// returns ImagingResult<T>: the picture or the bytes, or this reason.
#include "base/Expected.h"

namespace qv::imaging {

enum class ImagingError {
  NotThisFormat,  // no reader of the formats asked for takes these bytes
  Damaged,        // a known format, but cut short, hostile or of an unsupported kind
  OverBudget,     // more pixels than the budget allows
  EncoderFailed,  // the encoder stopped, or was given no pixels it encodes
};

template <typename T = void>
using ImagingResult = Expected<T, ImagingError>;

}  // namespace qv::imaging
