#include "compose/StagePicture.h"

#include "runtime/Accessibility.h"
#include "runtime/ConvertBytes.h"
#include "runtime/Controls.h"
#include "runtime/Files.h"
#include "runtime/Snapshot.h"
#include "windows/StageWindow.h"

namespace qv {

ByteBuffer SnapshotStagePicture() {
  const WindowHandle handle = GetWindowHandle(stage::PictureBox);
  return SnapshotWindow(handle, 352, 584);
}

JpegConversion EncodeSavedJpeg(ByteView snapshot) {
  return ConvertBytesToJpeg(snapshot, kSavedJpeg.greyscale, kSavedJpeg.quality,
                            kSavedJpeg.optimizeHuffman, kSavedJpeg.smoothing);
}

void ShowPictureFile(std::string_view path) {
  const ByteBuffer bytes = ReadWholeFile(path);
  SetPicture(stage::PictureBox, bytes);
  SetPictureName(stage::PictureBox, FileNameOf(path));
}

void NameBuiltInPicture() { SetPictureName(stage::PictureBox, "内置图片"); }

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace qv
