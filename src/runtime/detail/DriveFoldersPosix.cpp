// Linux has no drives: each is a folder under <Pictures>/Quorvane.
#include "runtime/Files.h"
#include "runtime/detail/DriveFolders.h"

namespace qv::detail {

std::optional<HostPath> SystemDriveFolder(char letter) {
  const std::optional<HostPath> pictures = PicturesFolder();
  if (!pictures) return std::nullopt;
  return HostPath(pictures->Bytes() + "/Quorvane/" + letter);
}

}  // namespace qv::detail
