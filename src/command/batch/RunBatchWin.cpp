// The batch on Windows: its workers are forked processes, which Windows does
// not have, so the Windows command refuses a batch plainly instead of
// composing a part of it.
#include <cstdio>

#include "command/batch/ExitStatus.h"
#include "command/batch/RunBatch.h"

namespace qv::command::batch {

int RunBatch(const BatchOptions&, const StartWorker&) {
  std::fputs(
      "quorvane-compose: --batch is not available in the Windows version; compose one picture "
      "at a time instead (quorvane-compose --picture ... --bmp ...).\n",
      stderr);
  return kExitUsage;
}

}  // namespace qv::command::batch
