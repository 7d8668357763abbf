#include "command/OutputFiles.h"

#include <functional>
#include <string>
#include <utility>

#include "compose/SavedJpeg.h"
#include "runtime/SnapshotFiles.h"

namespace qv::command {

namespace {

// Adds the failures of `more` to those noted so far.
void Note(CommandError& errors, const CommandResult<>& more) {
  if (more) return;
  for (const Failure& failure : more.error().failures) errors.failures.push_back(failure);
}

// Writes (or stages) one output's bytes.
using OutputWriter = std::function<CommandResult<>(const std::string& path, ByteView bytes)>;

// Makes each output asked for and hands its bytes to `write`: the BMP as
// the snapshot stands, the JPEG as the program's save converts it, the PNG
// of the same pixels. Every failure, in order.
CommandError MakeOutputs(ByteView snapshot, const CompositionOutputs& outputs,
                         const OutputWriter& write) {
  CommandError errors;
  const auto make = [&](const std::string& path, FailureKind notMade,
                        const RuntimeResult<ByteBuffer>& file) {
    Note(errors, file ? write(path, *file) : CommandResult<>(Fail(notMade, path, file.error())));
  };
  if (!outputs.bmpPath.empty()) Note(errors, write(outputs.bmpPath, snapshot));
  if (!outputs.jpegPath.empty())
    make(outputs.jpegPath, FailureKind::JpegNotMade, EncodeSavedJpeg(snapshot));
  if (!outputs.pngPath.empty())
    make(outputs.pngPath, FailureKind::PngNotMade,
         EncodeSnapshot(snapshot, PictureFileType::Png));
  return errors;
}

// The write's result as the command's.
CommandResult<> Written(const std::string& path, const RuntimeResult<>& written) {
  if (written) return {};
  return Fail(FailureKind::OutputNotWritten, path, written.error());
}

CommandResult<> ResultOf(CommandError errors) {
  if (errors.failures.empty()) return {};
  return Unexpected(std::move(errors));
}

platform::LinkHandling LinksOf(const CompositionOutputs& outputs) {
  return outputs.replaceEntries ? platform::LinkHandling::ReplaceEntry
                                : platform::LinkHandling::Follow;
}

}  // namespace

CommandResult<> WriteOutputs(ByteView snapshot, const CompositionOutputs& outputs) {
  const auto links = LinksOf(outputs);
  return ResultOf(MakeOutputs(snapshot, outputs, [links](const std::string& path, ByteView bytes) {
    return Written(path, path == "-" ? WriteToStandardOutput(bytes)
                                     : WriteFileAtHostPath(HostPath(path), {bytes}, links));
  }));
}

void GroupedOutputs::Add(ByteView snapshot, const CompositionOutputs& outputs) {
  const auto links = LinksOf(outputs);
  Pending pending;
  pending.errors = MakeOutputs(snapshot, outputs, [&](const std::string& path, ByteView bytes) {
    const RuntimeResult<> added = files_.Add(HostPath(path), {bytes}, links);
    if (added) pending.files.emplace_back(files_.Size() - 1, path);
    return Written(path, added);
  });
  // Only a composition added whole has a result: one cut short by an
  // exception is the caller's failure, and Commit's results stay one a call.
  pending_.push_back(std::move(pending));
}

std::vector<CommandResult<>> GroupedOutputs::Commit() {
  const std::vector<RuntimeResult<>> written = files_.Commit();
  std::vector<CommandResult<>> results;
  for (Pending& pending : pending_) {
    for (const auto& [index, path] : pending.files)
      Note(pending.errors, Written(path, written[index]));
    results.push_back(ResultOf(std::move(pending.errors)));
  }
  pending_.clear();
  return results;
}

}  // namespace qv::command
