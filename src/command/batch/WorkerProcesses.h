#pragma once
// Composing rows on several worker processes. Each worker is forked from the
// calling process, so it must be called before anything that starts threads
// (Qt included); each worker then sets itself up once and composes many rows.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "command/batch/BatchError.h"
#include "command/batch/BatchPlan.h"

namespace qv::command::batch {

// How a row went: composed, or why not.
using RowOutcome = BatchResult<>;

// What composes rows inside a worker, a chunk of rows at a time: `compose`
// composes one row and writes its files beside their names, not yet in
// place; it returns the row's failure when nothing of it is waiting, else
// ok. `commit` makes the files of every row composed ok since the last
// commit durable at once, puts them in place and returns those rows'
// outcomes, in the order they were composed. A row is reported composed only
// once its commit says so.
struct RowComposer {
  std::function<RowOutcome(const RowJob&)> compose;
  std::function<std::vector<RowOutcome>()> commit;
};
// Runs once in each worker before its first row and returns what composes the rows.
using StartWorker = std::function<RowComposer()>;

// How far a worker's chunk of rows grows before it is committed: a chunk
// ends at this many rows, once its first row began this long ago, or as soon
// as no next row is waiting for the worker (the list ended, or has no more
// yet). A stopped worker commits nothing: the rows of its chunk are not
// composed, and their temporaries are removed.
struct ChunkBounds {
  std::size_t rows = 32;
  std::chrono::milliseconds age{500};
};
inline constexpr ChunkBounds kChunkBounds{};
// True when a chunk of `rows` rows whose first began `age` ago is to be
// committed now.
bool ChunkEnds(std::size_t rows, std::chrono::steady_clock::duration age, bool nextRowWaiting,
               const ChunkBounds& bounds = kChunkBounds);

struct WorkerEvents {
  // A row finished: its index in `jobs` and how it went. Called in the calling process.
  std::function<void(std::size_t, const RowOutcome&)> rowDone;
  // Called at least every quarter of a second while rows are being composed.
  std::function<void()> tick;
};

// A worker that gives no answer on a row for this long is stuck.
inline constexpr std::chrono::milliseconds kRowTimeLimit{60'000};

struct WorkersEnd {
  int signal = 0;               // the signal that stopped the batch; 0 when it ran to the end
  std::size_t unfinished = 0;   // jobs never reported (not started, stopped midway, or not committed)
};

// Hands the jobs out to `workers` processes, the next job to whichever is
// free (each is kept a row ahead, so that its chunk can grow), and returns
// once every job has been reported through `events`. A worker that ends
// while composing a row fails that row with the reason and is replaced while
// rows remain; the other rows it held, composed but not committed or not yet
// begun, are handed out again (a worker that ends while committing fails its
// chunk's rows); after three workers in a row ended before
// finishing any row, the rows not yet handed out fail without more workers.
// A worker with no answer within `rowTimeLimit` is killed and its row (or
// the chunk it was committing) fails as timed out. SIGINT, SIGTERM or SIGHUP stops the handing out: the workers
// are told to end (SIGTERM) and waited for, and the signal is returned; the
// workers also end when the calling process dies. With a `source`, `jobs`
// grows while it runs and it returns once the source has ended as well.
// Where more jobs come from while the batch runs: a list still arriving.
struct JobSource {
  int fd = -1;  // watched with the workers; -1: no more jobs come
  // Called when `fd` has something to read (or its end): reads once, appends
  // the jobs it completes to `jobs`; false once no more will come.
  std::function<bool()> read;
};

WorkersEnd ComposeInWorkers(const std::vector<RowJob>& jobs, int workers, const StartWorker& start,
                            const WorkerEvents& events,
                            std::chrono::milliseconds rowTimeLimit = kRowTimeLimit,
                            const JobSource& source = {});

// The number of processors this process may run on (at least 1).
int AvailableProcessors();

}  // namespace qv::command::batch
