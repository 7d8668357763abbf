#include "command/BatchWorker.h"

#include <vector>

#include "command/Composition.h"
#include "command/OutputFiles.h"

namespace qv::command {

namespace {

// Writes one row's outputs into the batch's folder, beside their names
// until the chunk is committed: whatever another user put at an output's
// name there (a link, a pipe) is replaced, never written through. Every
// write of a row's files goes through here.
void WriteRowOutputs(GroupedOutputs& chunk, ByteView snapshot, const batch::RowJob& job) {
  chunk.Add(snapshot, {job.bmpPath, job.jpegPath, job.pngPath, true});
}

// A row's result as the worker hands it to the batch: a composition's
// failure travels in the command's own words, which the batch quotes.
template <typename T>
batch::RowOutcome OutcomeOf(const CommandResult<T>& result) {
  if (result) return {};
  return batch::BatchFailure(batch::BatchErrorKind::NotComposed,
                             DescribeCommandError(result.error()));
}

}  // namespace

batch::StartWorker BatchWorker(int& argc, char** argv) {
  return [&argc, argv]() -> batch::RowComposer {
    // The worker leaves with _exit once its rows are done, so the session
    // lives as long as the process: every file it writes is already
    // complete on disk by then.
    static CompositionSession session(argc, argv);
    static GroupedOutputs chunk;
    return {
        [](const batch::RowJob& job) {
          const CommandResult<ByteBuffer> composed = session.Snapshot({job.lines, job.picturePath});
          if (composed) WriteRowOutputs(chunk, *composed, job);
          return OutcomeOf(composed);
        },
        [] {
          std::vector<batch::RowOutcome> outcomes;
          for (const CommandResult<>& result : chunk.Commit())
            outcomes.push_back(OutcomeOf(result));
          return outcomes;
        }};
  };
}

}  // namespace qv::command
