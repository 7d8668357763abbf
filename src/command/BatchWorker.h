#pragma once
// What sets up each worker of `--batch`: one composition session per worker
// process, composing row after row.
#include "command/batch/WorkerProcesses.h"

namespace qv::command {

// argc and argv are the process's, for the session's application object.
batch::StartWorker BatchWorker(int& argc, char** argv);

}  // namespace qv::command
