// quorvane-compose: one composition from the command line, without a display.
#include <iostream>

#include "command/BatchWorker.h"
#include "command/CommandLine.h"
#include "command/Composition.h"
#include "command/batch/TerminalText.h"
#include "runtime/HostPathFiles.h"

int main(int argc, char** argv) {
  using namespace qv::command;
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  // The batch forks its workers, so it starts before anything else does.
  if (parsed.batch) return batch::RunBatch(*parsed.batch, BatchWorker(argc, argv));
  if (!parsed.compose) return parsed.exitCode;
  // Ctrl+C (or SIGTERM, SIGHUP) while an output is being written removes its
  // temporary before the command ends with 128 + the signal.
  qv::RemoveTemporariesWhenStopped();
  CompositionSession session(argc, argv);
  const CommandResult<> result = session.Compose(parsed.compose->request, parsed.compose->outputs);
  if (!result) {
    // The message names the files given, so it is escaped as every echo is.
    std::cerr << "quorvane-compose: "
              << batch::EscapeForTerminal(DescribeCommandError(result.error())) << '\n';
    return kExitFailure;
  }
  return kExitSuccess;
}
