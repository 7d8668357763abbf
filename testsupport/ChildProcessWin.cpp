/*
 * Runs a helper program on Windows: it builds one quoted command line, passes an inheritable pipe
 * as the child's standard output, reads that pipe to its end, turns CR LF into LF, and then waits
 * for the exit code.
 */
#include <windows.h>

#include <filesystem>

#include "ChildProcess.h"
#include "HostFileNames.h"

namespace qv::test {
namespace {

// One argument as the C run-time's parser reads it back: quoted, its quotes
// and the backslashes before them or before the closing quote escaped.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, the pending backslashes are doubled and one more is added, so the parser
    // reads back both the backslashes and the quote: a\"b is written a\\\"b. Backslashes before
    // other characters stay single.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

}  // namespace

ChildResult RunChildProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const std::wstring path = std::filesystem::absolute(FsPath(program)).make_preferred().wstring();
  std::wstring commandLine = Quoted(path);
  for (const std::string& argument : arguments)
    commandLine += L" " + Quoted(FsPath(argument).wstring());

  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  // The pipe is created inheritable so the child can receive the write end; the read end's
  // inheritance is cleared next, so only the write end passes to the child.
  if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {};
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  const BOOL started = ::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &child);
  ::CloseHandle(writeEnd);
  ChildResult result;
  if (!started) {
    ::CloseHandle(readEnd);
    return result;
  }
  char buffer[4096];
  DWORD n = 0;
  std::string text;
  while (::ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  ::CloseHandle(readEnd);
  // The child's text mode wrote each line end as CR LF.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The text is stripped only after all reads, so a CR LF split across two reads still becomes
    // one LF; a lone CR is kept.
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) result.output += text[i];
  }
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  if (::GetExitCodeProcess(child.hProcess, &code)) result.status = int(code);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  return result;
}

}  // namespace qv::test
