#include "command/BatchWorker.h"

#include "command/Composition.h"
#include "command/OutputFiles.h"

namespace qv::command {

namespace {

// Writes one row's outputs into the batch's folder: whatever another user
// put at an output's name there (a link, a pipe) is replaced, never written
// through. Every write of a row's files goes through here.
CompositionResult WriteRowOutputs(ByteView snapshot, const batch::RowJob& job) {
  return WriteOutputs(snapshot, {job.bmpPath, job.jpegPath, job.pngPath, true});
}

}  // namespace

batch::StartWorker BatchWorker(int& argc, char** argv) {
  return [&argc, argv]() -> batch::ComposeRow {
    // The worker leaves with _exit once its rows are done, so the session
    // lives as long as the process: every file it writes is already
    // complete on disk by then.
    static CompositionSession session(argc, argv);
    return [](const batch::RowJob& job) {
      const ComposedSnapshot composed = session.Snapshot({job.lines, job.picturePath});
      const CompositionResult result =
          composed.result.ok ? WriteRowOutputs(composed.snapshot, job) : composed.result;
      return batch::RowOutcome{result.ok, result.error};
    };
  };
}

}  // namespace qv::command
