#pragma once
// The command's arguments: what to compose and where to write it.
#include <iosfwd>
#include <optional>

#include "command/Composition.h"
#include "command/batch/ExitStatus.h"
#include "command/batch/RunBatch.h"

namespace qv::command {

struct CommandLine {
  CompositionRequest request;
  CompositionOutputs outputs;
};

struct ParsedCommandLine {
  std::optional<CommandLine> compose;  // set: compose this
  int exitCode = kExitSuccess;         // otherwise: exit with this (help, version, usage)
  std::optional<batch::BatchOptions> batch = std::nullopt;  // set: run this batch instead
};

// Parses the arguments (argv[0] is the command's name). --help and --version
// print to `out`; a usage error prints its reason and a hint to `err`.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

}  // namespace qv::command
