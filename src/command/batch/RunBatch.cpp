#include "command/batch/RunBatch.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "command/batch/BatchList.h"
#include "command/batch/BatchPlan.h"
#include "command/batch/Progress.h"
#include "runtime/Platform.h"

namespace qv::command::batch {
namespace {

bool IsFile(const std::string& hostPath) {
  return platform::TypeOf(hostPath) == platform::EntryType::File;
}

std::string ReadStream(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for a list read as a stream: "-" (standard input), a pipe or a
// device. Its pictures are taken from the current folder.
bool IsStreamedList(const std::string& path) {
  return path == "-" || platform::TypeOf(path) == platform::EntryType::Other;
}

// The list's bytes; empty optional when it cannot be read.
std::optional<std::string> ReadList(const std::string& path) {
  if (path == "-") return ReadStream(std::cin);
  if (IsStreamedList(path)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ReadStream(in);
  }
  platform::ReadOnlyFile file;
  if (!file.Open(path)) return std::nullopt;
  std::string content(file.Size(), '\0');
  content.resize(file.ReadAt(0, content.data(), content.size()));
  return content;
}

// Writes the errors, and on a terminal keeps the progress line below them.
class Reporter {
 public:
  Reporter(std::string list, std::size_t total)
      : list_(std::move(list)), terminal_(isatty(STDERR_FILENO) == 1) {
    state_.total = total;
  }

  void RowFailed(int line, const std::string& reason) {
    ClearProgress();
    std::fprintf(stderr, "%s:%d: %s\n", list_.c_str(), line, reason.c_str());
    DrawProgress();
  }
  // A row refused before composing or already complete: done, but not part of the rate.
  void Settled() { ++state_.done; }
  void Started() { start_ = Clock::now(); }
  void Composed() {
    ++state_.done;
    ++state_.composed;
  }
  void Tick() {
    if (Clock::now() - lastDraw_ >= std::chrono::milliseconds(100)) DrawProgress();
  }
  void Finish(std::size_t composed, std::size_t complete, std::size_t failed) {
    if (!terminal_) return;
    DrawProgress();
    std::fprintf(stderr, "\n%zu composed, %zu already complete, %zu failed\n", composed, complete,
                 failed);
  }

 private:
  using Clock = std::chrono::steady_clock;
  void ClearProgress() {
    if (terminal_ && drawn_) std::fputs("\r\033[K", stderr);
  }
  void DrawProgress() {
    if (!terminal_) return;
    lastDraw_ = Clock::now();
    state_.seconds = std::chrono::duration<double>(lastDraw_ - start_).count();
    std::fprintf(stderr, "\r\033[K%s", FormatProgress(state_).c_str());
    std::fflush(stderr);
    drawn_ = true;
  }

  std::string list_;
  bool terminal_;
  bool drawn_ = false;
  ProgressState state_;
  Clock::time_point start_ = Clock::now(), lastDraw_;
};

}  // namespace

int RunBatch(const BatchOptions& options, const StartWorker& start) {
  const std::optional<std::string> content = ReadList(options.listPath);
  if (!content) {
    std::fprintf(stderr, "%s: %s\n", options.listPath.c_str(),
                 platform::TypeOf(options.listPath) == platform::EntryType::Missing
                     ? "no such list"
                     : "the list cannot be read");
    return kBatchUsageError;
  }
  ListReadResult list = ReadBatchList(*content);
  if (!list.ok) {
    if (list.errorLine > 0)
      std::fprintf(stderr, "%s:%d: %s\n", options.listPath.c_str(), list.errorLine, list.error.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", options.listPath.c_str(), list.error.c_str());
    return kBatchUsageError;
  }
  if (!platform::MakeFolders(options.outFolder)) {
    std::fprintf(stderr, "%s: the output folder cannot be created\n", options.outFolder.c_str());
    return kBatchRowsFailed;
  }

  const std::vector<PlannedRow> planned =
      PlanBatch(list.rows, {IsStreamedList(options.listPath) ? std::string() : options.listPath,
                            options.outFolder, options.png});
  Reporter reporter(options.listPath, planned.size());
  std::size_t failed = 0, complete = 0;
  std::vector<RowJob> jobs;
  for (const PlannedRow& row : planned) {
    if (!row.problem.empty()) {
      reporter.RowFailed(row.job.line, row.problem);
      reporter.Settled();
      ++failed;
    } else if (OutputsComplete(row.job, IsFile)) {
      reporter.Settled();
      ++complete;
    } else {
      jobs.push_back(row.job);
    }
  }

  reporter.Started();
  WorkerEvents events;
  events.rowDone = [&](std::size_t index, const RowOutcome& outcome) {
    if (!outcome.ok) {
      reporter.RowFailed(jobs[index].line, outcome.error);
      ++failed;
    }
    reporter.Composed();
  };
  events.tick = [&] { reporter.Tick(); };
  if (!jobs.empty()) {
    std::fflush(nullptr);  // nothing buffered is written twice by the forked workers
    ComposeInWorkers(jobs, options.jobs > 0 ? options.jobs : AvailableProcessors(), start, events);
  }
  reporter.Finish(planned.size() - complete - failed, complete, failed);
  return failed == 0 ? kBatchSucceeded : kBatchRowsFailed;
}

}  // namespace qv::command::batch
