#include "command/OutputFiles.h"

#include <string>

#include "compose/SavedJpeg.h"
#include "runtime/ConvertBytes.h"
#include "runtime/HostPathFiles.h"
#include "runtime/SnapshotFiles.h"

namespace qv::command {

namespace {

std::string ShownName(const std::string& path) {
  return path == "-" ? std::string("standard output") : path;
}

// Empty when written; otherwise what went wrong.
std::string Write(const std::string& path, ByteView bytes, platform::LinkHandling links) {
  const WriteError error = path == "-" ? WriteToStandardOutput(bytes)
                                       : WriteFileAtHostPath(HostPath(path), {bytes}, links);
  if (error == WriteError::None) return "";
  return "cannot write " + ShownName(path) + ": " + DescribeWriteError(error);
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
  const auto links = outputs.replaceEntries ? platform::LinkHandling::ReplaceEntry
                                            : platform::LinkHandling::Follow;
  std::string errors;
  auto note = [&errors](std::string error) {
    if (error.empty()) return;
    errors += errors.empty() ? std::move(error) : "; " + error;
  };
  if (!outputs.bmpPath.empty()) note(Write(outputs.bmpPath, snapshot, links));
  if (!outputs.jpegPath.empty()) {
    const JpegConversion jpeg = EncodeSavedJpeg(snapshot);
    note(jpeg.result != ConvertOk ? "cannot make the JPEG for " + ShownName(outputs.jpegPath)
                                  : Write(outputs.jpegPath, jpeg.jpeg, links));
  }
  if (!outputs.pngPath.empty()) {
    const ByteBuffer png = EncodeSnapshot(snapshot, PictureFileType::Png);
    note(png.empty() ? "cannot make the PNG for " + ShownName(outputs.pngPath)
                     : Write(outputs.pngPath, png, links));
  }
  return {errors.empty(), errors};
}

}  // namespace qv::command
