#include "command/OutputFiles.h"

#include <string>

#include "compose/StagePicture.h"
#include "runtime/ConvertBytes.h"
#include "runtime/HostPathFiles.h"
#include "runtime/SnapshotFiles.h"

namespace qv::command {

namespace {

std::string DescribeWriteError(WriteError error) {
  switch (error) {
    case WriteError::None: return "";
    case WriteError::EmptyPath: return "no file name given";
    case WriteError::NoDrive:
    case WriteError::NoFolder: return "the folder does not exist";
    case WriteError::NotAFile: return "a folder or device of that name is in the way";
    case WriteError::ReadOnlyTarget: return "the file is read-only";
    case WriteError::OpenFailed: return "the file cannot be created";
    case WriteError::DiskFull: return "no space left on the disk";
    case WriteError::IoError: return "error while writing";
  }
  return "error while writing";
}

std::string ShownName(const std::string& path) {
  return path == "-" ? std::string("standard output") : path;
}

CompositionResult Write(const std::string& path, ByteView bytes) {
  const WriteError error =
      path == "-" ? WriteToStandardOutput(bytes) : WriteFileAtHostPath(HostPath(path), {bytes});
  if (error == WriteError::None) return {true, ""};
  return {false, "cannot write " + ShownName(path) + ": " + DescribeWriteError(error)};
}

}  // namespace

CompositionResult WriteOutputs(ByteView snapshot, const CompositionOutputs& outputs) {
  if (!outputs.bmpPath.empty()) {
    CompositionResult written = Write(outputs.bmpPath, snapshot);
    if (!written.ok) return written;
  }
  if (!outputs.jpegPath.empty()) {
    const JpegConversion jpeg = EncodeSavedJpeg(snapshot);
    if (jpeg.result != ConvertOk) {
      return {false, "cannot make the JPEG for " + ShownName(outputs.jpegPath)};
    }
    CompositionResult written = Write(outputs.jpegPath, jpeg.jpeg);
    if (!written.ok) return written;
  }
  if (!outputs.pngPath.empty()) {
    const ByteBuffer png = EncodeSnapshot(snapshot, PictureFileType::Png);
    if (png.empty()) return {false, "cannot make the PNG for " + ShownName(outputs.pngPath)};
    CompositionResult written = Write(outputs.pngPath, png);
    if (!written.ok) return written;
  }
  return {true, ""};
}

}  // namespace qv::command
