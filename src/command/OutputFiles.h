#pragma once
// Writing a composition's snapshot in the formats asked for.
#include "base/ByteBuffer.h"
#include "command/Composition.h"

namespace qv::command {

// Writes the BMP (the snapshot as it is), the JPEG (as the program's save
// converts it) and the PNG (the same pixels, lossless) to the outputs that
// are given, in that order; "-" is standard output. Stops at the first
// output that cannot be made or written and says which and why.
CompositionResult WriteOutputs(ByteView snapshot, const CompositionOutputs& outputs);

}  // namespace qv::command
