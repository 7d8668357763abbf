#pragma once
// Writing a composition's snapshot in the formats asked for.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteBuffer.h"
#include "command/Composition.h"
#include "runtime/HostPathFiles.h"

namespace qv::command {

// Writes the BMP (the snapshot as it is), the JPEG (as the program's save
// converts it) and the PNG (the same pixels, lossless) to the outputs that
// are given; "-" is standard output. Each output is written or fails on its
// own: one that cannot be made or written does not stop the others, and the
// error names every one that failed and why. Each file is durable and in
// place when this returns.
CommandResult<> WriteOutputs(ByteView snapshot, const CompositionOutputs& outputs);

// The outputs of several compositions written together, for a batch: Add
// writes each output to a temporary beside it, Commit makes all of them
// durable at once and puts them in place. Each output still succeeds or
// fails on its own, with the same words as WriteOutputs. Outputs are host
// paths here (no standard output). What was added and not committed is
// removed with the object.
class GroupedOutputs {
 public:
  // An Add that throws (memory ran out) adds no result; the files it had
  // written already are still put in place, whole.
  void Add(ByteView snapshot, const CompositionOutputs& outputs);
  std::size_t Size() const { return pending_.size(); }
  // One result per Add, in order; a composition is ok only when every one
  // of its outputs is in place.
  std::vector<CommandResult<>> Commit();

 private:
  struct Pending {
    CommandError errors;                                     // noted while adding
    std::vector<std::pair<std::size_t, std::string>> files;  // in the group, with their paths
  };
  HostPathFileGroup files_;
  std::vector<Pending> pending_;
};

}  // namespace qv::command
