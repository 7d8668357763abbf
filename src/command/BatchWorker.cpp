#include "command/BatchWorker.h"

#include "command/Composition.h"

namespace qv::command {

batch::StartWorker BatchWorker(int& argc, char** argv) {
  return [&argc, argv]() -> batch::ComposeRow {
    // The worker leaves with _exit once its rows are done, so the session
    // lives as long as the process: every file it writes is already
    // complete on disk by then.
    static CompositionSession session(argc, argv);
    return [](const batch::RowJob& job) {
      const CompositionResult result =
          session.Compose({job.lines, job.picturePath}, {job.bmpPath, job.jpegPath, job.pngPath});
      return batch::RowOutcome{result.ok, result.error};
    };
  };
}

}  // namespace qv::command
