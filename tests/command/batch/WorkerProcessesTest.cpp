#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <set>

#include "command/batch/WorkerProcesses.h"

namespace qv::command::batch {
namespace {

// Where the workers note each row they committed, as "line worker chunk"
// lines appended to one file: which worker did what, and when.
int commitLog = -1;

// What a hostile or broken worker might say: the bytes written straight
// into every pipe the worker writes to (its replies).
void WriteToReplyPipe(const std::string& bytes) {
  for (int fd = 3; fd < 256; ++fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY &&
        ::write(fd, bytes.data(), bytes.size()) < 0) {
      std::abort();
    }
  }
}

// Composes in name only: the first line says what the row does ("fail",
// "crash", "hang", "commit-crash" for a row whose chunk's commit crashes, or
// anything else for success, "slow" taking 5 ms); a committed row is noted
// in the commit log with its worker's process id and its chunk's number.
RowComposer FakeComposer() {
  struct State {
    int chunks = 0;
    bool crashOnCommit = false;
    std::vector<int> waiting;  // the lines composed since the last commit
  };
  auto state = std::make_shared<State>();
  return {[state](const RowJob& job) -> RowOutcome {
            if (job.lines[0] == "fail") return BatchFailure(BatchErrorKind::NotComposed, "cannot read the picture");
            if (job.lines[0] == "fail-long")
              return BatchFailure(BatchErrorKind::NotComposed, std::string(20000, 'e'));
            if (job.lines[0] == "crash") std::abort();
            if (job.lines[0] == "garble") WriteToReplyPipe(job.lines[1]);
            if (job.lines[0] == "hang") pause();
            if (job.lines[0] == "slow") ::usleep(5000);
            state->crashOnCommit |= job.lines[0] == "commit-crash";
            state->waiting.push_back(job.line);
            return {};
          },
          [state] {
            if (state->crashOnCommit) std::abort();
            ++state->chunks;
            std::string notes;
            for (int line : state->waiting)
              notes += std::to_string(line) + " " + std::to_string(getpid()) + " " +
                       std::to_string(state->chunks) + "\n";
            if (commitLog >= 0 && ::write(commitLog, notes.data(), notes.size()) < 0) std::abort();
            return std::vector<RowOutcome>(std::exchange(state->waiting, {}).size());
          }};
}

std::vector<RowJob> Jobs(const std::vector<std::string>& firstLines) {
  std::vector<RowJob> jobs;
  for (const auto& line : firstLines) {
    RowJob& job = jobs.emplace_back();
    job.line = static_cast<int>(jobs.size()) + 1;
    job.lines[0] = line;
  }
  return jobs;
}

std::string Words(const RowOutcome& outcome) {
  return outcome ? "" : DescribeBatchError(outcome.error());
}

struct Outcomes {
  std::map<std::size_t, RowOutcome> outcomes;
  std::size_t reports = 0;
  std::set<std::string> workers;                      // the process ids that committed rows
  std::map<std::string, std::size_t> chunkSizes;      // rows a "worker:chunk" committed
};

Outcomes Compose(const std::vector<RowJob>& jobs, int workers,
                 std::chrono::milliseconds limit = kRowTimeLimit) {
  Outcomes run;
  WorkerEvents events;
  events.rowDone = [&](std::size_t row, const RowOutcome& outcome) {
    ++run.reports;
    run.outcomes[row] = outcome;
  };
  std::FILE* log = std::tmpfile();
  commitLog = ::fileno(log);
  ComposeInWorkers(jobs, workers, FakeComposer, events, limit);
  commitLog = -1;
  std::rewind(log);
  int line, chunk;
  long worker;
  while (std::fscanf(log, "%d %ld %d", &line, &worker, &chunk) == 3) {
    run.workers.insert(std::to_string(worker));
    ++run.chunkSizes[std::to_string(worker) + ":" + std::to_string(chunk)];
  }
  std::fclose(log);
  return run;
}

TEST(WorkerProcesses, EveryRowIsReportedOnceWhateverTheNumberOfWorkers) {
  const std::vector<RowJob> jobs = Jobs({"a", "b", "fail", "c", "d", "e", "f", "g", "h"});
  for (int workers : {1, 3, 20}) {
    const Outcomes run = Compose(jobs, workers);
    EXPECT_EQ(run.reports, jobs.size());
    ASSERT_EQ(run.outcomes.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
      EXPECT_EQ(run.outcomes.at(i).has_value(), i != 2) << "row " << i << " with " << workers << " workers";
    EXPECT_EQ(Words(run.outcomes.at(2)), "cannot read the picture");
    // Each worker is set up once and composes many rows; no more workers than asked.
    EXPECT_LE(run.workers.size(), static_cast<std::size_t>(std::min<int>(workers, jobs.size())));
  }
  EXPECT_EQ(Compose(jobs, 1).workers.size(), 1u);
}

// The rows a dying worker had composed but not committed, and those it had
// not begun, are composed again by its replacement.
TEST(WorkerProcesses, AWorkerThatDiesFailsOnlyItsRowAndIsReplaced) {
  const std::vector<RowJob> jobs = Jobs({"a", "crash", "b", "c", "crash", "d"});
  const Outcomes run = Compose(jobs, 1);
  EXPECT_EQ(run.reports, jobs.size());
  ASSERT_EQ(run.outcomes.size(), jobs.size());
  for (std::size_t i : {0u, 2u, 3u, 5u}) EXPECT_TRUE(run.outcomes.at(i)) << "row " << i;
  for (std::size_t i : {1u, 4u}) {
    EXPECT_FALSE(run.outcomes.at(i));
    EXPECT_EQ(Words(run.outcomes.at(i)),
              "the worker composing it was killed by signal " + std::to_string(SIGABRT) + " (" +
                  strsignal(SIGABRT) + ")");
  }
  EXPECT_LE(run.workers.size(), 3u);  // the first and two replacements at most
}

// A worker that dies committing its chunk fails that chunk's rows; the rows
// it had not begun go to its replacement.
TEST(WorkerProcesses, AWorkerThatDiesCommittingFailsItsChunk) {
  std::vector<std::string> lines(40, "a");
  lines[0] = "commit-crash";
  const std::vector<RowJob> jobs = Jobs(lines);
  const Outcomes run = Compose(jobs, 1);
  EXPECT_EQ(run.reports, jobs.size());
  ASSERT_EQ(run.outcomes.size(), jobs.size());
  std::size_t failed = 0;
  for (const auto& [row, outcome] : run.outcomes) {
    if (outcome) continue;
    ++failed;
    EXPECT_EQ(row, failed - 1) << "only the first chunk fails";
    EXPECT_TRUE(Words(outcome).starts_with("the worker composing it was killed")) << Words(outcome);
  }
  EXPECT_GE(failed, 1u);
  EXPECT_LE(failed, kChunkBounds.rows);
}

// Rows are committed in chunks: never more than the bound, and a worker
// kept a row ahead commits several rows at once.
TEST(WorkerProcesses, RowsAreCommittedInBoundedChunks) {
  const std::vector<RowJob> jobs = Jobs(std::vector<std::string>(100, "slow"));
  const Outcomes run = Compose(jobs, 1);
  ASSERT_EQ(run.outcomes.size(), jobs.size());
  for (const auto& [row, outcome] : run.outcomes) ASSERT_TRUE(outcome);
  std::size_t largest = 0;
  for (const auto& [chunk, size] : run.chunkSizes) largest = std::max(largest, size);
  EXPECT_LE(largest, kChunkBounds.rows);
  EXPECT_GT(largest, 1u);
}

// Jobs larger than a pipe holds, given a row ahead while the worker replies
// at length about a whole chunk: neither side waits for the other for good.
TEST(WorkerProcesses, LongJobsAndLongRepliesDoNotWaitForEachOther) {
  std::vector<RowJob> jobs = Jobs(std::vector<std::string>(80, "fail-long"));
  for (RowJob& job : jobs) job.lines[1] = std::string(120000, 'x');
  ::alarm(60);  // a deadlock ends the test instead of hanging it
  const Outcomes run = Compose(jobs, 1);
  ::alarm(0);
  ASSERT_EQ(run.outcomes.size(), jobs.size());
  for (const auto& [row, outcome] : run.outcomes) EXPECT_EQ(Words(outcome), std::string(20000, 'e'));
}

// A reply the parent cannot trust (an unknown kind, or a failure claiming a
// subject of 4 GiB) ends its worker: the row fails, nothing of that size is
// taken in, and the other rows are composed.
TEST(WorkerProcesses, AGarbledReplyEndsItsWorkerAndFailsOnlyItsRow) {
  const std::string garbage(32, '\xFF');
  std::string hugeSubject(32, '\0');
  const std::uint32_t head[] = {0, 2, 0, 0xFFFFFFFFu};  // row 0 failed, 4 GiB of words follow
  std::memcpy(hugeSubject.data(), head, sizeof head);
  for (const std::string& reply : {garbage, hugeSubject}) {
    std::vector<RowJob> jobs = Jobs({"a", "garble", "b", "c"});
    jobs[1].lines[1] = reply;
    const Outcomes run = Compose(jobs, 1);
    ASSERT_EQ(run.outcomes.size(), jobs.size());
    for (std::size_t i : {0u, 2u, 3u}) EXPECT_TRUE(run.outcomes.at(i)) << "row " << i;
    EXPECT_FALSE(run.outcomes.at(1));
    EXPECT_TRUE(Words(run.outcomes.at(1)).starts_with("the worker composing it")) << Words(run.outcomes.at(1));
  }
}

// A chunk ends at its row count, at its age, or when no next row waits.
TEST(WorkerProcesses, ChunkEndsAtItsBounds) {
  using std::chrono::milliseconds;
  const ChunkBounds bounds{4, milliseconds(100)};
  struct Case {
    std::size_t rows;
    milliseconds age;
    bool nextWaiting, ends;
  } cases[] = {
      {1, milliseconds(0), true, false},    {3, milliseconds(99), true, false},
      {4, milliseconds(0), true, true},     {9, milliseconds(0), true, true},
      {1, milliseconds(100), true, true},   {1, milliseconds(0), false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChunkEnds(c.rows, c.age, c.nextWaiting, bounds), c.ends)
        << c.rows << " rows, " << c.age.count() << " ms, next " << c.nextWaiting;
  }
  EXPECT_EQ(kChunkBounds.rows, 32u);
  EXPECT_EQ(kChunkBounds.age, milliseconds(500));
}

TEST(WorkerProcesses, WorkersThatCannotStartFailTheRowsWithoutOneWorkerEach) {
  const std::vector<RowJob> jobs = Jobs(std::vector<std::string>(50, "a"));
  std::map<std::size_t, RowOutcome> outcomes;
  ComposeInWorkers(jobs, 2, []() -> RowComposer { std::abort(); },
                   {[&](std::size_t row, const RowOutcome& outcome) { outcomes[row] = outcome; }, {}});
  ASSERT_EQ(outcomes.size(), jobs.size());
  std::size_t givenUp = 0;
  for (const auto& [row, outcome] : outcomes) {
    EXPECT_FALSE(outcome);
    givenUp += Words(outcome).starts_with("not composed: worker processes keep ending");
  }
  // Each of the first few rows took a worker down; the rest never got one.
  EXPECT_GE(givenUp, jobs.size() - 4);
}

// A worker stuck on a row is ended at the time limit; its row fails as
// timed out and the rest go on.
TEST(WorkerProcesses, AStuckWorkerIsEndedAndItsRowTimesOut) {
  const std::vector<RowJob> jobs = Jobs({"a", "hang", "b", "c"});
  const Outcomes run = Compose(jobs, 2, std::chrono::milliseconds(700));
  ASSERT_EQ(run.outcomes.size(), jobs.size());
  for (std::size_t i : {0u, 2u, 3u}) EXPECT_TRUE(run.outcomes.at(i)) << "row " << i;
  EXPECT_FALSE(run.outcomes.at(1));
  EXPECT_EQ(Words(run.outcomes.at(1)), "timed out: no answer within 0.7 s");
}

// A stop signal at any moment: no more rows are handed out, the workers are
// ended and reaped, and the signal is returned with the rows left undone.
TEST(WorkerProcesses, AStopSignalEndsTheWorkersAndReturnsIt) {
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
    for (std::size_t after : {0u, 1u, 3u}) {
      const std::vector<RowJob> jobs = Jobs({"a", "b", "c", "d", "hang", "hang", "e", "f"});
      std::size_t reported = 0;
      WorkerEvents events;
      events.rowDone = [&](std::size_t, const RowOutcome&) { ++reported; };
      events.tick = [&] {
        if (reported >= after) ::kill(::getpid(), stop);
      };
      const WorkersEnd end = ComposeInWorkers(jobs, 2, FakeComposer, events);
      EXPECT_EQ(end.signal, stop);
      EXPECT_EQ(end.unfinished, jobs.size() - reported);
      EXPECT_GT(end.unfinished, 0u);
      // Every worker was waited for: no child of this process is left.
      EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
      EXPECT_EQ(errno, ECHILD);
    }
  }
}

}  // namespace
}  // namespace qv::command::batch
