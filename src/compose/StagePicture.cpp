#include "compose/StagePicture.h"

#include "runtime/Accessibility.h"
#include "runtime/Controls.h"
#include "runtime/HostPathFiles.h"
#include "runtime/Snapshot.h"
#include "windows/StageWindow.h"

namespace qv {

ByteBuffer SnapshotStagePicture() {
  const WindowHandle handle = GetWindowHandle(stage::PictureBox);
  return SnapshotWindow(handle, 352, 584);
}

void ShowPictureFile(const HostPath& path) {
  // A file that cannot be read clears the picture, as an empty one does.
  SetPicture(stage::PictureBox, ReadWholeFile(path));
  NamePictureByFile(path);
}

void NameBuiltInPicture() { SetPictureName(stage::PictureBox, "内置图片"); }

void NamePictureByFile(const HostPath& path) {
  SetPictureName(stage::PictureBox, HostPath::ShownText(path.FileName()));
}

}  // namespace qv
