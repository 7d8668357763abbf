#include "command/batch/RunBatch.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include <chrono>
#include <cstdio>

#include "command/batch/BatchError.h"
#include "command/batch/BatchList.h"
#include "command/batch/BatchPlan.h"
#include "command/batch/Progress.h"
#include "command/batch/TerminalText.h"
#include "runtime/platform/Platform.h"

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

// The list's file, read a piece at a time into its reader.
class ListInput {
 public:
  explicit ListInput(const std::string& path) {
    fd_ = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~ListInput() {
    if (fd_ > STDIN_FILENO) ::close(fd_);
  }
  ListInput(const ListInput&) = delete;
  ListInput& operator=(const ListInput&) = delete;

  bool Opened() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  bool Ended() const { return ended_; }
  // Reads once (waiting when nothing is there yet) and feeds what came; at
  // the end of the list finishes the reader. False once the list is refused.
  bool ReadOnce(ListReader& reader, std::vector<ListRow>& rows) {
    ssize_t n;
    do n = ::read(fd_, buffer_.data(), buffer_.size());
    while (n < 0 && errno == EINTR);
    if (n > 0) return reader.Feed({buffer_.data(), std::size_t(n)}, rows);
    ended_ = true;
    if (n < 0) {
      readError_ = errno;
      return false;
    }
    return reader.Finish(rows);
  }
  // The system's error code when reading failed; 0 when it did not.
  int ReadError() const { return readError_; }

 private:
  int fd_ = -1;
  bool ended_ = false;
  int readError_ = 0;
  std::array<char, 64 * 1024> buffer_{};
};

// The pictures the rows read, by file: an output that is one of them would
// destroy it, whatever its spelling.
class PicturesRead {
 public:
  void Add(const std::vector<PlannedRow>& rows) {
    for (const PlannedRow& row : rows) {
      if (row.problem || row.job.picturePath.empty()) continue;
      if (const auto id = platform::IdentityOf(row.job.picturePath))
        lineOf_.emplace(Key(*id), row.job.line);
    }
  }
  // Why the job may not write its outputs; nothing when it may.
  std::optional<BatchError> Problem(const RowJob& job) const {
    for (const std::string* out : {&job.bmpPath, &job.jpegPath, &job.pngPath}) {
      if (out->empty()) continue;
      const auto id = platform::IdentityOf(*out);
      if (!id) continue;
      if (const auto it = lineOf_.find(Key(*id)); it != lineOf_.end())
        return BatchError{BatchErrorKind::OutputIsPicture, *out, it->second};
    }
    return std::nullopt;
  }

 private:
  static std::string Key(const platform::FileIdentity& id) {
    return std::to_string(id.device) + ":" + std::to_string(id.inode);
  }
  std::unordered_map<std::string, int> lineOf_;
};

// Adds the file names (no folder) of every output the planned rows name.
void AddOutputNames(const std::vector<PlannedRow>& rows, std::vector<std::string>& names) {
  for (const PlannedRow& row : rows) {
    for (const std::string* out : {&row.job.bmpPath, &row.job.jpegPath, &row.job.pngPath})
      if (!out->empty()) names.push_back(out->substr(out->find_last_of('/') + 1));
  }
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
  explicit Reporter(const std::string& list)
      : list_(EscapeForTerminal(list)), terminal_(isatty(STDERR_FILENO) == 1) {}
  // Rows come as the list is read: the total grows with them.
  void MoreRows(std::size_t count) { state_.total += count; }

  void RowFailed(int line, const BatchError& reason) {
    ClearProgress();
    std::fprintf(stderr, "%s:%d: %s\n", list_.c_str(), line,
                 EscapeForTerminal(DescribeBatchError(reason)).c_str());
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
               std::size_t notComposed) {
    ClearProgress();
    std::fprintf(stderr, "stopped by %s: %zu composed, %zu already complete, %zu failed, %zu not composed\n",
                 strsignal(signal), composed, complete, failed, notComposed);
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
  // The list's refusal, "LIST:LINE: reason" or "LIST: reason".
  auto refuse = [&](const BatchError& error) {
    const std::string reason = EscapeForTerminal(DescribeBatchError(error));
    if (error.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", shownList.c_str(), error.line, reason.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", shownList.c_str(), reason.c_str());
    return kExitUsage;
  };
  ListInput input(options.listPath);
  if (!input.Opened()) {
    return refuse({platform::TypeOf(options.listPath) == platform::EntryType::Missing
                       ? BatchErrorKind::NoSuchList
                       : BatchErrorKind::ListNotOpened});
  }
  auto refuseList = [&](const ListReader& reader) {
    if (input.ReadError() != 0) return refuse({BatchErrorKind::ListNotRead, {}, input.ReadError()});
    return refuse(*reader.Error());
  };
  // A list in a file is read whole first, so that every row's picture is
  // known before any output is written; a list still arriving (standard
  // input, a pipe) only up to its header, and its rows start as they come.
  const bool streamed = IsStreamedList(options.listPath);
  ListReader reader;
  std::vector<ListRow> rows;
  while (!input.Ended() && (!streamed || !reader.HeaderRead())) {
    if (!input.ReadOnce(reader, rows)) return refuseList(reader);
  }
  if (!platform::MakeFolders(options.outFolder)) {
    std::fprintf(stderr, "%s: %s\n", EscapeForTerminal(options.outFolder).c_str(),
                 DescribeBatchError({BatchErrorKind::OutputFolderNotMade}).c_str());
    return kExitFailure;
  }

  BatchPlanner planner({streamed ? std::string() : options.listPath, options.outFolder, options.png});
  PicturesRead pictures;
  std::vector<std::string> outputNames;
  Reporter reporter(options.listPath);
  std::size_t failed = 0, complete = 0, composed = 0;
  std::vector<RowJob> jobs;
  // Plans the rows read so far: refused and complete ones are settled, the
  // rest become jobs.
  auto takeRows = [&] {
    std::vector<PlannedRow> planned;
    for (const ListRow& row : rows) planned.push_back(planner.Plan(row));
    rows.clear();
    pictures.Add(planned);
    AddOutputNames(planned, outputNames);
    reporter.MoreRows(planned.size());
    for (const PlannedRow& row : planned) {
      const auto problem = row.problem ? row.problem : pictures.Problem(row.job);
      if (problem) {
        reporter.RowFailed(row.job.line, *problem);
        reporter.Settled();
        ++failed;
      } else if (OutputsComplete(row.job, IsFile)) {
        reporter.Settled();
        ++complete;
      } else {
        jobs.push_back(row.job);
      }
    }
  };
  takeRows();
  // Temporaries an earlier run left (stopped, killed, crashed) go first,
  // beside complete rows too.
  platform::RemoveAbandonedTemporaries(options.outFolder, outputNames);

  reporter.Started();
  WorkerEvents events;
  events.rowDone = [&](std::size_t index, const RowOutcome& outcome) {
    if (!outcome) {
      reporter.RowFailed(jobs[index].line, outcome.error());
      reporter.Settled();
      ++failed;
      return;
    }
    reporter.Composed();
    ++composed;
  };
  events.tick = [&] { reporter.Tick(); };
  bool listRefused = false;
  JobSource source;
  if (!input.Ended()) {
    source.fd = input.Fd();
    source.read = [&] {
      listRefused = !input.ReadOnce(reader, rows);
      takeRows();
      return !listRefused && !input.Ended();
    };
  }
  WorkersEnd end;
  if (!jobs.empty() || source.fd >= 0) {
    std::fflush(nullptr);  // nothing buffered is written twice by the forked workers
    end = ComposeInWorkers(jobs, options.jobs > 0 ? options.jobs : AvailableProcessors(), start,
                           events, kRowTimeLimit, source);
  }
  // The workers are gone: whatever they were writing when stopped goes too.
  platform::RemoveAbandonedTemporaries(options.outFolder, outputNames);
  if (end.signal != 0) {
    reporter.Stopped(end.signal, composed, complete, failed, end.unfinished);
    return 128 + end.signal;
  }
  if (listRefused) {
    reporter.Finish(composed, complete, failed);
    return refuseList(reader);
  }
  reporter.Finish(composed, complete, failed);
  return failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qv::command::batch
