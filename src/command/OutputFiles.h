#pragma once
// Writing a composition's snapshot in the formats asked for.
#include "base/ByteBuffer.h"
#include "command/Composition.h"
#include "runtime/platform/WriteError.h"

namespace qv::command {

// Writes the BMP (the snapshot as it is), the JPEG (as the program's save
// converts it) and the PNG (the same pixels, lossless) to the outputs that
// are given; "-" is standard output. Each output is written or fails on its
// own: one that cannot be made or written does not stop the others, and the
// error names every one that failed and why.
CompositionResult WriteOutputs(ByteView snapshot, const CompositionOutputs& outputs);

// The words for a write's failure, as the system would say it.
std::string DescribeWriteError(WriteError error);

}  // namespace qv::command
