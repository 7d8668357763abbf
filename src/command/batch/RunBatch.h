#pragma once
// `quorvane-compose --batch LIST --out DIR [--jobs N] [--png]`: composes every
// row of a list into DIR/<name>.bmp and .jpg (and .png), on worker processes.
#include <string>

#include "command/batch/ExitStatus.h"
#include "command/batch/WorkerProcesses.h"

namespace qv::command::batch {

struct BatchOptions {
  std::string listPath;   // host path of the list; "-": standard input
  std::string outFolder;  // host path of the output folder; created when missing
  int jobs = 0;           // worker processes; 0: one a processor
  bool png = false;       // write <name>.png as well
};

// Runs the batch. Pictures are taken from the list's folder, or from the
// current folder when the list is standard input or a pipe; such a list is
// composed as it arrives. Rows whose outputs all exist as regular files are
// skipped and earlier runs' temporaries removed, so a batch that was stopped
// resumes where it was. Every refused or failed row is reported on stderr as
// "LIST:LINE: reason", escaped; on a terminal a progress line is drawn there
// as well, elsewhere nothing else is written. Must be called before anything
// starts a thread (the workers are forked): `start` sets up each worker.
// Returns kExitSuccess when every row's outputs are complete,
// kExitFailure when some row failed or the output folder cannot be made,
// kExitUsage when the list cannot be read or is refused (its header, its
// quoting, a line over the limit, not UTF-8 text), 128 + the signal when a
// stop signal ended it (its temporaries removed, a summary printed).
int RunBatch(const BatchOptions& options, const StartWorker& start);

}  // namespace qv::command::batch
