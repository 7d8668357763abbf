// "打开图片": lets the user choose a JPEG and shows it in the picture box.
#include "compose/Handlers.h"
#include "compose/StagePicture.h"
#include "runtime/Controls.h"
#include "runtime/FileDialog.h"
#include "runtime/Windows.h"
#include "windows/StageWindow.h"

namespace qv {

void OpenPicture() {
  SetDialogFilter(stage::OpenDialog, "*.jpg|*.jpg");
  const bool confirmed = RunFileDialog(stage::OpenDialog);
  // The window may have been closed while the dialog was up.
  if (!IsWindowLoaded(StageWindow)) return;
  // A cancelled dialog leaves the picture as it is.
  if (!confirmed) return;
  ShowPictureFile(GetDialogFileName(stage::OpenDialog));
}

}  // namespace qv
