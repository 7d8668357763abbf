#include "compose/StagePicture.h"

#include "runtime/Controls.h"
#include "runtime/Files.h"
#include "runtime/Snapshot.h"
#include "windows/StageWindow.h"

namespace qv {

ByteBuffer SnapshotStagePicture() {
  const WindowHandle handle = GetWindowHandle(stage::PictureBox);
  return SnapshotWindow(handle, 352, 584);
}

void ShowPictureFile(std::string_view path) {
  const ByteBuffer bytes = ReadWholeFile(path);
  SetPicture(stage::PictureBox, bytes);
}

}  // namespace qv
