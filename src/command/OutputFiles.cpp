#include "command/OutputFiles.h"

#include <functional>
#include <string>
#include <utility>

#include "compose/SavedJpeg.h"
#include "runtime/ConvertBytes.h"
#include "runtime/SnapshotFiles.h"

namespace qv::command {

namespace {

std::string ShownName(const std::string& path) {
  return path == "-" ? std::string("standard output") : path;
}

// Empty when written; otherwise what went wrong.
std::string WriteFailure(const std::string& path, WriteError error) {
  if (error == WriteError::None) return "";
  return "cannot write " + ShownName(path) + ": " + DescribeWriteError(error);
}

// Adds one failure to the failures noted so far.
void Note(std::string& errors, std::string error) {
  if (error.empty()) return;
  errors += errors.empty() ? std::move(error) : "; " + error;
}

// Writes (or stages) one output's bytes; empty when done, else what went wrong.
using OutputWriter = std::function<std::string(const std::string& path, ByteView bytes)>;

// Makes each output asked for and hands its bytes to `write`: the BMP as
// the snapshot stands, the JPEG as the program's save converts it, the PNG
// of the same pixels. Every failure, joined; empty when there was none.
std::string MakeOutputs(ByteView snapshot, const CompositionOutputs& outputs,
                        const OutputWriter& write) {
  std::string errors;
  if (!outputs.bmpPath.empty()) Note(errors, write(outputs.bmpPath, snapshot));
  if (!outputs.jpegPath.empty()) {
    const JpegConversion jpeg = EncodeSavedJpeg(snapshot);
    Note(errors, jpeg.result != ConvertOk
                     ? "cannot make the JPEG for " + ShownName(outputs.jpegPath)
                     : write(outputs.jpegPath, jpeg.jpeg));
  }
  if (!outputs.pngPath.empty()) {
    const ByteBuffer png = EncodeSnapshot(snapshot, PictureFileType::Png);
    Note(errors, png.empty() ? "cannot make the PNG for " + ShownName(outputs.pngPath)
                             : write(outputs.pngPath, png));
  }
  return errors;
}

platform::LinkHandling LinksOf(const CompositionOutputs& outputs) {
  return outputs.replaceEntries ? platform::LinkHandling::ReplaceEntry
                                : platform::LinkHandling::Follow;
}

}  // namespace

std::string DescribeWriteError(WriteError error) {
  switch (error) {
    case WriteError::None: return "";
    case WriteError::EmptyPath: return "no file name given";
    case WriteError::NoDrive:
    case WriteError::NoFolder: return "no such folder";
    case WriteError::NotAFile: return "a folder, pipe or device of that name is in the way";
    case WriteError::DanglingLink: return "it is a symbolic link to nothing";
    case WriteError::ReadOnlyTarget: return "the file is read-only";
    case WriteError::PermissionDenied: return "permission denied";
    case WriteError::NameTooLong: return "file name too long";
    case WriteError::OpenFailed: return "the file cannot be created";
    case WriteError::DiskFull: return "no space left on the device";
    case WriteError::FileTooLarge: return "file too large (over the file size limit)";
    case WriteError::BrokenPipe: return "broken pipe (the reader went away)";
    case WriteError::IoError: return "input/output error while writing";
  }
  return "error while writing";
}

CompositionResult WriteOutputs(ByteView snapshot, const CompositionOutputs& outputs) {
  const auto links = LinksOf(outputs);
  std::string errors =
      MakeOutputs(snapshot, outputs, [links](const std::string& path, ByteView bytes) {
        return WriteFailure(path, path == "-"
                                      ? WriteToStandardOutput(bytes)
                                      : WriteFileAtHostPath(HostPath(path), {bytes}, links));
      });
  return {errors.empty(), std::move(errors)};
}

void GroupedOutputs::Add(ByteView snapshot, const CompositionOutputs& outputs) {
  const auto links = LinksOf(outputs);
  Pending pending;
  pending.errors = MakeOutputs(snapshot, outputs, [&](const std::string& path, ByteView bytes) {
    const WriteError error = files_.Add(HostPath(path), {bytes}, links);
    if (error == WriteError::None) pending.files.emplace_back(files_.Size() - 1, path);
    return WriteFailure(path, error);
  });
  // Only a composition added whole has a result: one cut short by an
  // exception is the caller's failure, and Commit's results stay one a call.
  pending_.push_back(std::move(pending));
}

std::vector<CompositionResult> GroupedOutputs::Commit() {
  const std::vector<WriteError> written = files_.Commit();
  std::vector<CompositionResult> results;
  for (Pending& pending : pending_) {
    for (const auto& [index, path] : pending.files)
      Note(pending.errors, WriteFailure(path, written[index]));
    results.push_back({pending.errors.empty(), std::move(pending.errors)});
  }
  pending_.clear();
  return results;
}

}  // namespace qv::command
