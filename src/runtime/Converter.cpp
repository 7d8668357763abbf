// The JPEG converter over files: the runtime reads the source and writes the
// target; imaging turns the one's bytes into the other's.
#include "runtime/Converter.h"

#include <optional>
#include <string>
#include <utility>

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

auto Refused(ConvertError error) { return Unexpected(RuntimeError(error)); }

// The codecs' reason as the converter's: a source it could not read, or an
// encoder that stopped.
RuntimeResult<ByteBuffer> AsConverted(imaging::ImagingResult<ByteBuffer> jpeg) {
  return std::move(jpeg).map_error([](imaging::ImagingError error) {
    return RuntimeError(error == imaging::ImagingError::EncoderFailed ? ConvertError::NotEncoded
                                                                      : ConvertError::Unreadable);
  });
}

RuntimeResult<ByteBuffer> Encode(imaging::ImageSource& source,
                                 const imaging::JpegEncodeSettings& settings) {
  return AsConverted(imaging::ConvertPictureToJpeg(source, settings));
}

}  // namespace

RuntimeResult<> ConvertToJpeg(const ProgramPath& sourcePath, const ProgramPath& targetPath,
                              bool greyscale, int quality, bool optimizeHuffman, int smoothing) {
  // Arguments are checked before any path is looked at.
  if (!ArgumentsAreValid(sourcePath, targetPath, quality, smoothing))
    return Refused(ConvertError::BadArguments);
  const std::optional<HostPath> source = ExistingSource(sourcePath);
  if (!source) return Refused(ConvertError::NoSource);
  FileImageSource file;
  if (!file.Open(source->Bytes())) return Refused(ConvertError::Unreadable);
  return Encode(file, {greyscale, quality, optimizeHuffman, smoothing})
      .and_then([&](const ByteBuffer& jpeg) { return ReplaceWholeFile(targetPath, {jpeg}); });
}

RuntimeResult<ByteBuffer> ConvertBytesToJpeg(ByteView picture, bool greyscale, int quality,
                                             bool optimizeHuffman, int smoothing) {
  if (!SettingsAreValid(quality, smoothing)) return Refused(ConvertError::BadArguments);
  imaging::MemorySource source(picture);
  return Encode(source, {greyscale, quality, optimizeHuffman, smoothing});
}

RuntimeResult<ByteBuffer> ConvertSnapshotToJpeg(ByteView bmpFileImage, bool greyscale, int quality,
                                                bool optimizeHuffman, int smoothing) {
  if (!SettingsAreValid(quality, smoothing)) return Refused(ConvertError::BadArguments);
  return AsConverted(
      imaging::ConvertBmp24ToJpeg(bmpFileImage, {greyscale, quality, optimizeHuffman, smoothing}));
}

}  // namespace qv
