// The JPEG converter over files: the runtime reads the source and writes the
// target; imaging turns the one's bytes into the other's.
#include <optional>
#include <string>

#include "runtime/ConvertBytes.h"
#include "runtime/Converter.h"

#include "imaging/JpegConverter.h"
#include "runtime/FileImageSource.h"
#include "runtime/Files.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

bool SettingsAreValid(int quality, int smoothing) {
  return quality >= 1 && quality <= 100 && smoothing >= 0 && smoothing <= 100;
}

bool ArgumentsAreValid(const ProgramPath& sourcePath, const ProgramPath& targetPath, int quality,
                       int smoothing) {
  return !sourcePath.empty() && !targetPath.empty() && SettingsAreValid(quality, smoothing);
}

// The source as a regular file's host path; empty when there is none.
std::optional<HostPath> ExistingSource(const ProgramPath& sourcePath) {
  std::optional<HostPath> host = ResolveHostPath(sourcePath);
  if (!host || platform::TypeOf(host->Bytes()) != platform::EntryType::File) return std::nullopt;
  return host;
}

ConvertResult Encode(imaging::ImageSource& source, const imaging::JpegEncodeSettings& settings,
                     ByteBuffer& jpeg) {
  switch (imaging::ConvertPictureToJpeg(source, settings, jpeg)) {
    case imaging::JpegExport::Done: return ConvertOk;
    case imaging::JpegExport::Unreadable: return ConvertUnreadable;
    case imaging::JpegExport::NotEncodable: return ConvertWriteFailed;
  }
  return ConvertWriteFailed;
}

}  // namespace

ConvertOutcome ConvertToJpeg(const ProgramPath& sourcePath, const ProgramPath& targetPath,
                             bool greyscale, int quality, bool optimizeHuffman, int smoothing) {
  // Arguments are checked before any path is looked at.
  if (!ArgumentsAreValid(sourcePath, targetPath, quality, smoothing)) return {ConvertBadArguments};
  const std::optional<HostPath> source = ExistingSource(sourcePath);
  if (!source) return {ConvertNoSource};
  FileImageSource file;
  if (!file.Open(source->Bytes())) return {ConvertUnreadable};
  ByteBuffer jpeg;
  const ConvertResult encoded =
      Encode(file, {greyscale, quality, optimizeHuffman, smoothing}, jpeg);
  if (encoded != ConvertOk) return {encoded};
  const WriteError written = ReplaceWholeFile(targetPath, {jpeg});
  return {written == WriteError::None ? ConvertOk : ConvertWriteFailed, written};
}

JpegConversion ConvertBytesToJpeg(ByteView picture, bool greyscale, int quality,
                                  bool optimizeHuffman, int smoothing) {
  if (!SettingsAreValid(quality, smoothing)) return {ConvertBadArguments, {}};
  imaging::MemorySource source(picture);
  JpegConversion conversion;
  conversion.result =
      Encode(source, {greyscale, quality, optimizeHuffman, smoothing}, conversion.jpeg);
  if (conversion.result != ConvertOk) conversion.jpeg.clear();
  return conversion;
}

}  // namespace qv
