#include "command/batch/RunBatch.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "command/batch/BatchList.h"
#include "command/batch/BatchPlan.h"
#include "command/batch/Progress.h"
#include "command/batch/TerminalText.h"
#include "runtime/Platform.h"

namespace qv::command::batch {
namespace {

// Complete means a regular file stands at the name itself: a link someone
// put there does not count, it is replaced.
bool IsFile(const std::string& hostPath) {
  return platform::TypeOfEntry(hostPath) == platform::EntryType::File;
}

// True for a list read as a stream: "-" (standard input), a pipe or a
// device. Its pictures are taken from the current folder.
bool IsStreamedList(const std::string& path) {
  return path == "-" || platform::TypeOf(path) == platform::EntryType::Other;
}

struct ListBytes {
  bool opened = false;
  std::string content;
  int errorLine = 0;   // set with `error`: the list is refused at that line
  std::string error;
};

// Reads the list, refusing it as soon as its start shows it is no text list
// or a line passes kMaxListLine, so that memory stays bounded by the list's
// real content.
ListBytes ReadList(const std::string& path) {
  ListBytes list;
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) return list;
    in = &file;
  }
  list.opened = true;
  std::size_t lineStart = 0;
  int line = 1;
  std::vector<char> chunk(64 * 1024);
  bool startChecked = false;
  while (*in) {
    in->read(chunk.data(), std::streamsize(chunk.size()));
    const auto got = std::size_t(in->gcount());
    if (got == 0) break;
    const std::size_t from = list.content.size();
    list.content.append(chunk.data(), got);
    if (!startChecked && (list.content.size() >= 4096 || list.content.find('\n') != std::string::npos)) {
      startChecked = true;
      if (std::string problem = NotATextList(list.content.substr(0, 4096)); !problem.empty()) {
        list.errorLine = 1;
        list.error = std::move(problem);
        return list;
      }
    }
    for (std::size_t i = from; i < list.content.size(); ++i) {
      if (list.content[i] != '\n') continue;
      lineStart = i + 1;
      ++line;
    }
    if (list.content.size() - lineStart > kMaxListLine) {
      list.errorLine = line;
      list.error = "the line is longer than " + std::to_string(kMaxListLine / 1024) + " KiB";
      return list;
    }
  }
  return list;
}

// The pictures the rows read, by file: an output that is one of them would
// destroy it, whatever its spelling.
class PicturesRead {
 public:
  explicit PicturesRead(const std::vector<PlannedRow>& rows) {
    for (const PlannedRow& row : rows) {
      if (!row.problem.empty() || row.job.picturePath.empty()) continue;
      if (const auto id = platform::IdentityOf(row.job.picturePath))
        lineOf_.emplace(Key(*id), row.job.line);
    }
  }
  // Why the job may not write its outputs; empty when it may.
  std::string Problem(const RowJob& job) const {
    for (const std::string* out : {&job.bmpPath, &job.jpegPath, &job.pngPath}) {
      if (out->empty()) continue;
      const auto id = platform::IdentityOf(*out);
      if (!id) continue;
      if (const auto it = lineOf_.find(Key(*id)); it != lineOf_.end())
        return "the output " + *out + " is the picture of line " + std::to_string(it->second) +
               ": it is left as it is";
    }
    return {};
  }

 private:
  static std::string Key(const platform::FileIdentity& id) {
    return std::to_string(id.device) + ":" + std::to_string(id.inode);
  }
  std::unordered_map<std::string, int> lineOf_;
};

// The file names (no folder) of every output the planned rows name.
std::vector<std::string> OutputNames(const std::vector<PlannedRow>& rows) {
  std::vector<std::string> names;
  for (const PlannedRow& row : rows) {
    for (const std::string* out : {&row.job.bmpPath, &row.job.jpegPath, &row.job.pngPath})
      if (!out->empty()) names.push_back(out->substr(out->find_last_of('/') + 1));
  }
  return names;
}

// The width of the terminal on standard error; 0 when it is none.
int TerminalWidth() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// Writes the errors, and on a terminal keeps the progress line below them.
class Reporter {
 public:
  Reporter(std::string list, std::size_t total)
      : list_(EscapeForTerminal(list)), terminal_(isatty(STDERR_FILENO) == 1) {
    state_.total = total;
  }

  void RowFailed(int line, const std::string& reason) {
    ClearProgress();
    std::fprintf(stderr, "%s:%d: %s\n", list_.c_str(), line, EscapeForTerminal(reason).c_str());
    DrawProgress();
  }
  // A row refused before composing, failed, or already complete: done, but
  // not part of the rate.
  void Settled() { ++state_.done; }
  void Started() { start_ = Clock::now(); }
  void Composed() {
    ++state_.done;
    ++state_.composed;
  }
  // The batch was stopped by a signal: the summary, on a terminal or not.
  void Stopped(int signal, std::size_t composed, std::size_t complete, std::size_t failed,
               std::size_t notStarted) {
    ClearProgress();
    std::fprintf(stderr, "stopped by %s: %zu composed, %zu already complete, %zu failed, %zu not started\n",
                 strsignal(signal), composed, complete, failed, notStarted);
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
  // A terminal that takes no escape codes (TERM=dumb) has the line blanked
  // with spaces instead of erased.
  void ClearProgress() {
    if (!terminal_ || !drawn_) return;
    if (dumb_) std::fprintf(stderr, "\r%*s\r", std::max(0, width_ - 1), "");
    else std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }
  void DrawProgress() {
    if (!terminal_) return;
    lastDraw_ = Clock::now();
    state_.seconds = std::chrono::duration<double>(lastDraw_ - start_).count();
    const int width = TerminalWidth();
    if (width > 0) width_ = width;
    // One column short of the width: a line that fills it wraps on some terminals.
    const std::string line = FormatProgress(state_, std::size_t(std::max(1, width_ - 1)));
    ClearProgress();
    std::fputs(("\r" + line).c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
  }

  std::string list_;
  bool terminal_;
  bool dumb_ = platform::Environment("TERM").value_or("dumb") == "dumb";
  int width_ = 80;
  bool drawn_ = false;
  ProgressState state_;
  Clock::time_point start_ = Clock::now(), lastDraw_;
};

}  // namespace

int RunBatch(const BatchOptions& options, const StartWorker& start) {
  const std::string shownList = EscapeForTerminal(options.listPath);
  const ListBytes content = ReadList(options.listPath);
  if (!content.opened) {
    std::fprintf(stderr, "%s: %s\n", shownList.c_str(),
                 platform::TypeOf(options.listPath) == platform::EntryType::Missing
                     ? "no such list"
                     : "the list cannot be read");
    return kBatchUsageError;
  }
  ListReadResult list;
  if (content.error.empty()) list = ReadBatchList(content.content);
  else list.errorLine = content.errorLine, list.error = content.error;
  if (!list.ok) {
    if (list.errorLine > 0)
      std::fprintf(stderr, "%s:%d: %s\n", shownList.c_str(), list.errorLine,
                   EscapeForTerminal(list.error).c_str());
    else
      std::fprintf(stderr, "%s: %s\n", shownList.c_str(), EscapeForTerminal(list.error).c_str());
    return kBatchUsageError;
  }
  if (!platform::MakeFolders(options.outFolder)) {
    std::fprintf(stderr, "%s: the output folder cannot be created\n",
                 EscapeForTerminal(options.outFolder).c_str());
    return kBatchRowsFailed;
  }

  const std::vector<PlannedRow> planned =
      PlanBatch(list.rows, {IsStreamedList(options.listPath) ? std::string() : options.listPath,
                            options.outFolder, options.png});
  // Temporaries an earlier run left (stopped, killed, crashed) go first,
  // beside complete rows too.
  const std::vector<std::string> outputNames = OutputNames(planned);
  platform::RemoveAbandonedTemporaries(options.outFolder, outputNames);
  const PicturesRead pictures(planned);
  Reporter reporter(options.listPath, planned.size());
  std::size_t failed = 0, complete = 0, composed = 0;
  std::vector<RowJob> jobs;
  for (const PlannedRow& row : planned) {
    const std::string problem = row.problem.empty() ? pictures.Problem(row.job) : row.problem;
    if (!problem.empty()) {
      reporter.RowFailed(row.job.line, problem);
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
      reporter.Settled();
      ++failed;
      return;
    }
    reporter.Composed();
    ++composed;
  };
  events.tick = [&] { reporter.Tick(); };
  WorkersEnd end;
  if (!jobs.empty()) {
    std::fflush(nullptr);  // nothing buffered is written twice by the forked workers
    end = ComposeInWorkers(jobs, options.jobs > 0 ? options.jobs : AvailableProcessors(), start,
                           events);
  }
  // The workers are gone: whatever they were writing when stopped goes too.
  platform::RemoveAbandonedTemporaries(options.outFolder, outputNames);
  if (end.signal != 0) {
    reporter.Stopped(end.signal, composed, complete, failed, end.unfinished);
    return 128 + end.signal;
  }
  reporter.Finish(composed, complete, failed);
  return failed == 0 ? kBatchSucceeded : kBatchRowsFailed;
}

}  // namespace qv::command::batch
