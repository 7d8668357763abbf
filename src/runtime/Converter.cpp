// The JPEG converter over files: the runtime reads the source and writes the
// target; imaging turns the one's bytes into the other's.
#include <optional>
#include <string>

#include "imaging/JpegConverter.h"
#include "runtime/FileImageSource.h"
#include "runtime/Files.h"
#include "runtime/Platform.h"
#include "runtime/Snapshot.h"
#include "runtime/detail/HostFiles.h"

namespace qv {
namespace {

bool ArgumentsAreValid(std::string_view sourcePath, std::string_view targetPath, int quality,
                       int smoothing) {
  return !sourcePath.empty() && !targetPath.empty() && quality >= 1 && quality <= 100 &&
         smoothing >= 0 && smoothing <= 100;
}

// The source as a regular file's host path; empty when there is none.
std::optional<std::string> ExistingSource(std::string_view sourcePath) {
  std::optional<std::string> host = ResolveHostPath(sourcePath);
  if (!host || platform::TypeOf(*host) != platform::EntryType::File) return std::nullopt;
  return host;
}

ConvertResult Encode(const std::string& source, const imaging::JpegEncodeSettings& settings,
                     ByteBuffer& jpeg) {
  FileImageSource file;
  if (!file.Open(source)) return ConvertUnreadable;
  switch (imaging::ConvertPictureToJpeg(file, settings, jpeg)) {
    case imaging::JpegExport::Done: return ConvertOk;
    case imaging::JpegExport::Unreadable: return ConvertUnreadable;
    case imaging::JpegExport::NotEncodable: return ConvertWriteFailed;
  }
  return ConvertWriteFailed;
}

}  // namespace

ConvertResult ConvertToJpeg(std::string_view sourcePath, std::string_view targetPath,
                            bool greyscale, int quality, bool optimizeHuffman, int smoothing) {
  detail::RecordWriteFailure(WriteError::None);
  // Arguments are checked before any path is resolved, so no drive folder is
  // created for a call that is refused.
  if (!ArgumentsAreValid(sourcePath, targetPath, quality, smoothing)) return ConvertBadArguments;
  const std::optional<std::string> source = ExistingSource(sourcePath);
  if (!source) return ConvertNoSource;
  ByteBuffer jpeg;
  const ConvertResult encoded =
      Encode(*source, {greyscale, quality, optimizeHuffman, smoothing}, jpeg);
  if (encoded != ConvertOk) return encoded;
  const std::optional<std::string> target = ResolveHostPath(targetPath);
  if (!target) {
    detail::RecordWriteFailure(WriteError::NoDrive);
    return ConvertWriteFailed;
  }
  return detail::WriteHostFile(*target, {jpeg}) == WriteError::None ? ConvertOk
                                                                    : ConvertWriteFailed;
}

}  // namespace qv
