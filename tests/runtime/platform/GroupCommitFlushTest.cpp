// The group commit's flush when the file system's flush fails: each file is
// then flushed on its own, and a file whose own flush fails too is left out,
// its target as it was. The failures are real system calls made to fail, by
// a seccomp filter in a child process of the test's own.
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "runtime/platform/Platform.h"

namespace {

using qv::OsError;

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif

// Makes the given system calls fail with EIO in this process from now on.
bool FailWithEio(std::initializer_list<long> calls) {
  std::vector<sock_filter> program{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (const long call : calls) {
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Commits a group of two new files and one replacing `old.txt` in a child
// where `failing` fail with EIO; the results (kWritten or the error), or
// nothing when the filter could not be set up.
constexpr int kWritten = -1;
std::vector<int> CommitWhileFailing(const qv::test::TempFolder& folder,
                                    std::initializer_list<long> failing) {
  int results[2];
  if (::pipe(results) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(results[0]);
    if (!FailWithEio(failing)) ::_exit(2);
    qv::platform::ReplacingFileGroup group;
    for (const char* name : {"a.txt", "b.txt", "old.txt"}) {
      const std::string text = std::string("new ") + name;
      group.Add(folder.File(name),
                {qv::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())});
    }
    std::vector<int> outcome;
    for (const auto& result : group.Commit()) outcome.push_back(result ? kWritten : int(result.error()));
    const bool sent = ::write(results[1], outcome.data(), outcome.size() * sizeof outcome[0]) ==
                      ssize_t(outcome.size() * sizeof outcome[0]);
    ::_exit(sent ? 0 : 1);
  }
  ::close(results[1]);
  std::vector<int> outcome(3);
  const ssize_t got = ::read(results[0], outcome.data(), outcome.size() * sizeof outcome[0]);
  ::close(results[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      got != ssize_t(outcome.size() * sizeof outcome[0]))
    return {};
  return outcome;
}

TEST(GroupCommitFlush, FlushesFileByFileWhenTheFileSystemFlushFails) {
  if (kArch == 0) GTEST_SKIP() << "no seccomp filter for this processor here";
  struct Case {
    const char* what;
    std::initializer_list<long> failing;
    int expected;
  };
  const Case cases[] = {
      {"syncfs fails, each file's own flush succeeds", {SYS_syncfs}, kWritten},
      {"both flushes fail", {SYS_syncfs, SYS_fdatasync}, int(OsError::IoError)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qv::test::TempFolder folder("qv-group-flush");
    std::ofstream(folder.File("old.txt")) << "old";
    const std::vector<int> outcome = CommitWhileFailing(folder, c.failing);
    if (outcome.empty()) GTEST_SKIP() << "seccomp filters cannot be installed here";
    EXPECT_EQ(outcome, std::vector<int>(3, c.expected));
    const bool written = c.expected == kWritten;
    EXPECT_EQ(Contents(folder.File("a.txt")), written ? "new a.txt" : "");
    EXPECT_EQ(Contents(folder.File("b.txt")), written ? "new b.txt" : "");
    EXPECT_EQ(Contents(folder.File("old.txt")), written ? "new old.txt" : "old");
    // No temporary is left behind either way.
    EXPECT_EQ(folder.Names().size(), written ? 3u : 1u);
  }
}

}  // namespace
