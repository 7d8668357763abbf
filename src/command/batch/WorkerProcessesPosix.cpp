// The worker processes on POSIX systems: fork, pipes and poll.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "command/batch/WorkerProcesses.h"

namespace qv::command::batch {
namespace {

// Rows handed to a worker beyond those it has composed: the one it composes
// and the next, so that the next is waiting when it looks.
constexpr std::size_t kRowsAhead = 2;

// Moves all `size` bytes through `io` (read or write), again after a
// signal; false at the end of the file or on an error before all of them.
template <typename Io, typename Byte>
bool MoveAll(Io io, int fd, Byte* p, std::size_t size) {
  while (size > 0) {
    const ssize_t n = io(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
bool WriteAll(int fd, const void* data, std::size_t size) {
  return MoveAll(::write, fd, static_cast<const char*>(data), size);
}
bool ReadAll(int fd, void* data, std::size_t size) {
  return MoveAll(::read, fd, static_cast<char*>(data), size);
}

// A job goes to its worker whole, as the row's index followed by its line
// and its seven texts, each a length and its bytes: rows a list still
// arriving gives after the worker was started reach it too.
std::string EncodeJob(std::uint32_t index, const RowJob& job) {
  std::string message;
  auto put = [&message](std::uint32_t value) {
    message.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  put(index);
  put(std::uint32_t(job.line));
  for (const std::string* text : {&job.lines[0], &job.lines[1], &job.lines[2], &job.picturePath,
                                  &job.bmpPath, &job.jpegPath, &job.pngPath}) {
    put(std::uint32_t(text->size()));
    message += *text;
  }
  return message;
}

// Reads a job written by EncodeJob; false at the end of the pipe.
bool ReadJob(int fd, std::uint32_t& index, RowJob& job) {
  std::uint32_t line = 0;
  if (!ReadAll(fd, &index, sizeof index) || !ReadAll(fd, &line, sizeof line)) return false;
  job.line = int(line);
  for (std::string* text : {&job.lines[0], &job.lines[1], &job.lines[2], &job.picturePath,
                            &job.bmpPath, &job.jpegPath, &job.pngPath}) {
    std::uint32_t size = 0;
    if (!ReadAll(fd, &size, sizeof size)) return false;
    text->resize(size);
    if (!ReadAll(fd, text->data(), size)) return false;
  }
  return true;
}

// What a worker says: a row composed and waiting for its chunk's commit,
// the commit begun, or a row's outcome once the chunk was committed.
enum ReplyKind : std::uint32_t { kRowWaiting, kCommitting, kRowFailed, kRowComposed };

// A reply: its head, then for a failed row the error's subject. The parent
// takes nothing on trust: a kind it does not know or a subject over the
// bound is a garbled reply, and the worker is ended.
struct ReplyHead {
  std::uint32_t row;
  std::uint32_t kind;
  std::uint32_t errorKind;    // a BatchErrorKind for kRowFailed; 0 otherwise
  std::uint32_t subjectSize;  // at most kMaxReplySubject
  std::int64_t number;
  std::int64_t other;
};
// Longer than any row's words: several outputs' names, each a list's field.
constexpr std::uint32_t kMaxReplySubject = 1 << 20;

bool SendReply(int fd, std::uint32_t row, ReplyKind kind, const BatchError* error = nullptr) {
  ReplyHead head{row, kind, 0, 0, 0, 0};
  std::string_view subject;
  if (error != nullptr) {
    subject = std::string_view(error->subject).substr(0, kMaxReplySubject);
    head = {row, kind, std::uint32_t(error->kind), std::uint32_t(subject.size()), error->number,
            error->other};
  }
  return WriteAll(fd, &head, sizeof head) && WriteAll(fd, subject.data(), subject.size());
}

// Reads one reply; nothing at the end of the pipe or when it is garbled.
std::optional<std::pair<ReplyHead, RowOutcome>> ReadReply(int fd) {
  ReplyHead head;
  if (!ReadAll(fd, &head, sizeof head)) return std::nullopt;
  if (head.kind != kRowFailed) {
    if (head.kind > kRowComposed || head.errorKind != 0 || head.subjectSize != 0)
      return std::nullopt;
    return std::pair(head, RowOutcome());
  }
  if (head.errorKind >= kBatchErrorKinds || head.subjectSize > kMaxReplySubject)
    return std::nullopt;
  BatchError error{BatchErrorKind(head.errorKind), std::string(head.subjectSize, '\0'),
                   head.number, head.other};
  if (!ReadAll(fd, error.subject.data(), error.subject.size())) return std::nullopt;
  return std::pair(head, RowOutcome(Unexpected(std::move(error))));
}

// True when the next job (or the end of the jobs) is already in the pipe.
bool JobWaiting(int jobFd) {
  pollfd next{jobFd, POLLIN, 0};
  int ready;
  do ready = poll(&next, 1, 0);
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// A worker's rows since its last commit, in the order composed.
class Chunk {
 public:
  using Clock = std::chrono::steady_clock;
  // Composes the row and tells the parent it waits for the commit.
  bool Compose(RowComposer& composer, std::uint32_t row, const RowJob& job, int replyFd) {
    if (rows_.empty()) began_ = Clock::now();
    RowOutcome outcome;
    try {
      outcome = composer.compose(job);
    } catch (const std::exception& e) {
      outcome = BatchFailure(BatchErrorKind::NotComposed, e.what());
    }
    rows_.push_back({row, std::move(outcome)});
    return SendReply(replyFd, row, kRowWaiting);
  }
  bool Ends(int jobFd) const {
    return !rows_.empty() && ChunkEnds(rows_.size(), Clock::now() - began_, JobWaiting(jobFd));
  }
  // Commits the rows composed ok and sends every row's outcome.
  bool Commit(RowComposer& composer, int replyFd) {
    if (rows_.empty()) return true;
    if (!SendReply(replyFd, rows_.front().index, kCommitting)) return false;
    std::vector<RowOutcome> committed;
    try {
      committed = composer.commit();
    } catch (const std::exception& e) {
      committed.assign(rows_.size(), BatchFailure(BatchErrorKind::NotComposed, e.what()));
    }
    std::size_t next = 0;
    for (Row& row : rows_) {
      if (row.outcome) {
        row.outcome = next < committed.size() ? std::move(committed[next++])
                                              : BatchFailure(BatchErrorKind::NotCommitted);
      }
      const bool sent = row.outcome ? SendReply(replyFd, row.index, kRowComposed)
                                    : SendReply(replyFd, row.index, kRowFailed, &row.outcome.error());
      if (!sent) return false;
    }
    rows_.clear();
    return true;
  }

 private:
  struct Row {
    std::uint32_t index;
    RowOutcome outcome;  // ok: its files wait for the commit
  };
  std::vector<Row> rows_;
  Clock::time_point began_;
};

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t stopSignal = 0;
void NoteStop(int signal) { stopSignal = signal; }

// Blocks the stop signals while it lives: a worker is forked without one
// arriving before it has its own handling.
class StopSignalsBlocked {
 public:
  StopSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~StopSignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

[[noreturn]] void WorkerMain(int jobFd, int replyFd, const StartWorker& start,
                             const sigset_t& parentMask, pid_t parent) {
  signal(SIGPIPE, SIG_DFL);
  // A stop signal ends a worker at once (its temporaries are the parent's to
  // remove), and so does the parent's death.
  for (int s : kStopSignals) signal(s, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(1);
  sigprocmask(SIG_SETMASK, &parentMask, nullptr);
  // Row after row needs blocks of much the same sizes: keep freed memory in
  // the process for the next row instead of unmapping it and faulting fresh
  // pages in again (that took as long as decoding the picture).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  RowComposer composer = start();
  Chunk chunk;
  std::uint32_t row;
  RowJob job;
  bool replying = true;
  while (replying && ReadJob(jobFd, row, job)) {
    replying = chunk.Compose(composer, row, job, replyFd);
    if (replying && chunk.Ends(jobFd)) replying = chunk.Commit(composer, replyFd);
  }
  // The end of the jobs ends the last chunk too.
  if (replying) chunk.Commit(composer, replyFd);
  _exit(0);  // never back into the caller's code: the parent carries on from there
}

struct Worker {
  pid_t pid = -1;
  int jobFd = -1;    // the parent writes the jobs here
  int replyFd = -1;  // and reads the replies here
  std::deque<std::uint32_t> rows;  // handed out and not yet reported, in the order given
  std::size_t waiting = 0;  // how many of the first `rows` are composed, waiting for the commit
  bool committing = false;  // those are being committed
  std::size_t replies = 0;
  std::chrono::steady_clock::time_point since;  // its last reply, or its first row handed out
  std::string unsent;  // the jobs' bytes its pipe had no room for yet
  bool Busy() const { return !rows.empty(); }
  // Rows handed out and not yet composed.
  std::size_t Queued() const { return rows.size() - waiting; }
};

// Writes as much of the worker's unsent jobs as its pipe takes now; a
// failure shows as the end of its reply pipe.
void SendJobs(Worker& w) {
  while (!w.unsent.empty()) {
    const ssize_t n = write(w.jobFd, w.unsent.data(), w.unsent.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      w.unsent.clear();
      return;
    }
    w.unsent.erase(0, std::size_t(n));
  }
}

// Waits for the worker and says how it ended, as a WorkerEnded error.
BatchError HowItEnded(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status))
    return {BatchErrorKind::WorkerEnded, strsignal(WTERMSIG(status)), WTERMSIG(status)};
  return {BatchErrorKind::WorkerEnded, {}, 0, WEXITSTATUS(status)};
}

class Pool {
 public:
  explicit Pool(const StartWorker& start) : start_(start) {}

  // Starts one more worker; the system's error code when it cannot.
  std::optional<int> Spawn() {
    int toWorker[2], fromWorker[2];
    if (pipe(toWorker) != 0) return errno;
    if (pipe(fromWorker) != 0) {
      const int reason = errno;
      close(toWorker[0]);
      close(toWorker[1]);
      return reason;
    }
    sigset_t parentMask;
    sigprocmask(SIG_SETMASK, nullptr, &parentMask);
    const pid_t parent = getpid();
    StopSignalsBlocked blocked;
    const pid_t pid = fork();
    if (pid < 0) {
      const int reason = errno;
      for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]}) close(fd);
      return reason;
    }
    if (pid == 0) {
      // Only this worker's own ends stay open, so each worker sees the end of
      // its job pipe when the parent closes it.
      for (const Worker& other : workers_) {
        close(other.jobFd);
        close(other.replyFd);
      }
      close(toWorker[1]);
      close(fromWorker[0]);
      WorkerMain(toWorker[0], fromWorker[1], start_, parentMask, parent);
    }
    close(toWorker[0]);
    close(fromWorker[1]);
    // Jobs are written without waiting: a worker busy with a row (and
    // perhaps replying at length about its chunk) takes the next one when it
    // is ready, while the parent goes on reading every worker's replies.
    fcntl(toWorker[1], F_SETFL, fcntl(toWorker[1], F_GETFL) | O_NONBLOCK);
    workers_.push_back({pid, toWorker[1], fromWorker[0], {}, 0, false, 0, {}, {}});
    return std::nullopt;
  }

  std::vector<Worker>& workers() { return workers_; }

  // Tells every worker to end now; the destructor waits for them.
  void StopAll() {
    for (const Worker& w : workers_) kill(w.pid, SIGTERM);
  }

  void Retire(std::size_t index) {
    close(workers_[index].jobFd);
    close(workers_[index].replyFd);
    workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  ~Pool() {
    for (Worker& w : workers_) {
      close(w.jobFd);  // the worker sees the end of its jobs and leaves
      close(w.replyFd);
    }
    for (Worker& w : workers_)
      while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
  }

 private:
  const StartWorker& start_;
  std::vector<Worker> workers_;
};

}  // namespace

int AvailableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// The stop signals noted while it lives, the earlier handling restored after.
class StopSignalsNoted {
 public:
  StopSignalsNoted() {
    stopSignal = 0;
    struct sigaction note {};
    note.sa_handler = NoteStop;
    sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &note, &old_[i]);
  }
  ~StopSignalsNoted() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &old_[i], nullptr);
  }

 private:
  struct sigaction old_[std::size(kStopSignals)] {};
};

bool ChunkEnds(std::size_t rows, std::chrono::steady_clock::duration age, bool nextRowWaiting,
               const ChunkBounds& bounds) {
  return rows >= bounds.rows || age >= bounds.age || !nextRowWaiting;
}

WorkersEnd ComposeInWorkers(const std::vector<RowJob>& jobs, int workers, const StartWorker& start,
                            const WorkerEvents& events, std::chrono::milliseconds rowTimeLimit,
                            const JobSource& source) {
  bool sourceOpen = source.fd >= 0;
  signal(SIGPIPE, SIG_IGN);  // a worker that died is noticed by its reply pipe instead
  const StopSignalsNoted noted;
  Pool pool(start);
  std::size_t next = 0, done = 0;
  // Rows a worker held when it ended, composed but never committed or never
  // begun: handed out again before the rest.
  std::deque<std::uint32_t> again;
  auto left = [&] { return again.size() + (jobs.size() - next); };
  // Workers that ended before their first reply, one after another: when
  // they cannot even start, the rows left are failed instead of each
  // costing a worker of its own.
  constexpr int kGiveUpAfter = 3;
  int stillborn = 0;
  auto fail = [&](std::size_t row, const BatchError& reason) {
    events.rowDone(row, RowOutcome(Unexpected(reason)));
    ++done;
  };
  auto failAllLeft = [&](const BatchError& reason) {
    for (; !again.empty(); again.pop_front()) fail(again.front(), reason);
    while (next < jobs.size()) fail(next++, reason);
  };
  auto ensureWorkers = [&] {
    std::size_t busy = 0;
    for (const Worker& w : pool.workers()) busy += w.Busy();
    const std::size_t wanted =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, workers)), busy + left());
    while (pool.workers().size() < wanted) {
      if (auto error = pool.Spawn()) {
        if (!pool.workers().empty()) return;  // carry on with the workers there are
        failAllLeft({BatchErrorKind::NoWorker, {}, *error});
        return;
      }
    }
  };
  // Keeps each worker a row ahead, idle workers first; a worker whose pipe
  // is gone is left for its reply pipe to report.
  auto dispatch = [&] {
    for (std::size_t ahead = 1; ahead <= kRowsAhead; ++ahead) {
      for (Worker& w : pool.workers()) {
        if (w.Queued() >= ahead || left() == 0) continue;
        std::uint32_t row;
        if (!again.empty()) {
          row = again.front();
          again.pop_front();
        } else {
          row = static_cast<std::uint32_t>(next++);
        }
        if (!w.Busy()) w.since = std::chrono::steady_clock::now();
        w.rows.push_back(row);
        w.unsent += EncodeJob(row, jobs[row]);
        SendJobs(w);
      }
    }
  };
  // A worker that ended (or was ended) with rows in hand: the row it was
  // composing fails with `reason`, or its chunk's rows when it was
  // committing them; the rest are handed out again.
  auto settleRowsOf = [&](const Worker& w, const BatchError& reason) {
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
      const bool culprit = w.committing ? i < w.waiting : i == w.waiting;
      if (culprit) fail(w.rows[i], reason);
      else again.push_back(w.rows[i]);
    }
  };

  // Ends a worker that stopped answering; its row fails as timed out.
  auto endStuck = [&] {
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = pool.workers().size(); i-- > 0;) {
      const Worker w = pool.workers()[i];
      if (!w.Busy() || now - w.since < rowTimeLimit) continue;
      kill(w.pid, SIGKILL);
      pool.Retire(i);
      (void)HowItEnded(w.pid);
      settleRowsOf(w, {BatchErrorKind::TimedOut, {}, rowTimeLimit.count()});
    }
  };
  // Takes one reply of the worker; false when it ended or garbled its reply.
  auto takeReply = [&](Worker& w) {
    auto reply = ReadReply(w.replyFd);
    if (!reply) return false;
    auto& [head, outcome] = *reply;
    if (head.kind == kRowWaiting) {
      if (w.committing || w.waiting >= w.rows.size() || w.rows[w.waiting] != head.row) return false;
      ++w.waiting;
    } else if (head.kind == kCommitting) {
      if (w.committing || w.waiting == 0) return false;
      w.committing = true;
    } else {
      if (!w.committing || w.rows.front() != head.row) return false;
      w.rows.pop_front();
      w.committing = --w.waiting > 0;
      events.rowDone(head.row, outcome);
      ++done;
    }
    w.since = std::chrono::steady_clock::now();
    ++w.replies;
    stillborn = 0;
    return true;
  };

  ensureWorkers();
  dispatch();
  while ((done < jobs.size() || sourceOpen) && stopSignal == 0) {
    std::vector<pollfd> fds;
    for (const Worker& w : pool.workers()) fds.push_back({w.replyFd, POLLIN, 0});
    if (fds.empty() && !sourceOpen) break;  // no worker could be started; every row has been failed
    const std::size_t replies = fds.size();
    for (const Worker& w : pool.workers())
      if (!w.unsent.empty()) fds.push_back({w.jobFd, POLLOUT, 0});
    if (sourceOpen) fds.push_back({source.fd, POLLIN, 0});
    const int ready = poll(fds.data(), fds.size(), 250);
    // The source's entry is last; the replies line up with the workers.
    if (sourceOpen) {
      const bool readable = fds.back().revents & (POLLIN | POLLHUP | POLLERR);
      fds.pop_back();
      if (readable && stopSignal == 0) sourceOpen = source.read();
    }
    fds.resize(replies);
    for (Worker& w : pool.workers()) SendJobs(w);
    if (events.tick) events.tick();
    // A stop signal ends the workers as well when it came from the terminal:
    // their ends are the stop, not failures.
    if (stopSignal != 0) break;
    endStuck();
    if (ready <= 0) {
      if (done < jobs.size()) {
        ensureWorkers();
        dispatch();
      }
      continue;
    }
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (i >= pool.workers().size() || pool.workers()[i].replyFd != fds[i].fd) continue;
      if (takeReply(pool.workers()[i])) continue;
      // The worker ended (or garbled its reply): its rows are settled, it is replaced.
      const Worker w = pool.workers()[i];
      stillborn = w.replies == 0 ? stillborn + 1 : 0;
      pool.Retire(i);  // closing its job pipe ends a worker that is still there
      BatchError reason = HowItEnded(w.pid);
      settleRowsOf(w, reason);
      if (stillborn >= kGiveUpAfter) {
        reason.kind = BatchErrorKind::WorkersKeepEnding;
        failAllLeft(reason);
      }
    }
    if (done < jobs.size()) {
      ensureWorkers();
      dispatch();
    }
  }
  if (stopSignal != 0) pool.StopAll();
  return {int(stopSignal), jobs.size() - done};
}

}  // namespace qv::command::batch
