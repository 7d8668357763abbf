// The batch on Windows: its workers are forked processes, which Windows does
// not have, so the Windows command refuses a batch plainly instead of
// composing a part of it.
#include <cstdio>

#include "command/batch/BatchError.h"
#include "command/batch/ExitStatus.h"
#include "command/batch/RunBatch.h"

namespace qv::command::batch {

int RunBatch(const BatchOptions&, const StartWorker&) {
  std::fprintf(stderr, "quorvane-compose: %s\n",
               DescribeBatchError({BatchErrorKind::NoBatchHere}).c_str());
  return kExitUsage;
}

}  // namespace qv::command::batch
