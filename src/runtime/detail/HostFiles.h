#pragma once
// The runtime's own writing of host files, shared by WriteWholeFile and the
// JPEG converter, so both report through LastWriteFailure.
#include <initializer_list>
#include <string>

#include "base/ByteBuffer.h"
#include "runtime/WriteError.h"

namespace qv::detail {

// Replaces the file with the buffers (platform::ReplacingFile) and records
// the outcome as the last write failure.
WriteError WriteHostFile(const std::string& hostPath, std::initializer_list<ByteView> buffers);
// Records an outcome reached without writing (None, or a missing drive).
void RecordWriteFailure(WriteError error);

}  // namespace qv::detail
