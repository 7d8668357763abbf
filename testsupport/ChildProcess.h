#pragma once
// Runs a test's helper program to its end and gives what it wrote on its
// standard output and how it ended.
#include <string>
#include <vector>

namespace qv::test {

struct ChildResult {
  std::string output;  // as text: line ends "\n" on every system
  int status = -1;     // exit status; -1 when it could not start or was killed
};

// Starts `program` with `arguments` (each passed as one argument, whatever
// it holds) and waits for it; its standard error stays the test's.
ChildResult RunChildProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace qv::test
