// Pictures in and out of the picture area without the file dialog: dropped
// on StageWindow, pasted with Ctrl+V, copied with Ctrl+C.
#include <string>

#include "compose/Handlers.h"
#include "compose/StagePicture.h"
#include "runtime/Accessibility.h"
#include "runtime/Controls.h"
#include "runtime/Transfer.h"
#include "windows/StageWindow.h"

namespace qv {

namespace {

// A file is opened as if chosen in the open dialog, which then starts from
// it; image data without a file is shown as it is.
void ShowTransferredPicture(TransferSource source) {
  const std::string path = GetTransferredFilePath(source);
  if (!path.empty()) {
    SetDialogFileName(stage::OpenDialog, path);
    ShowPictureFile(path);
    return;
  }
  if (SetPictureFromTransfer(source, stage::PictureBox))
    SetPictureName(stage::PictureBox,
                   source == TransferSource::Drop ? "拖入的图片" : "粘贴的图片");
}

}  // namespace

void DropPicture() { ShowTransferredPicture(TransferSource::Drop); }

void PastePicture() { ShowTransferredPicture(TransferSource::Clipboard); }

void CopyComposedPicture() { PutPictureOnClipboard(SnapshotStagePicture()); }

}  // namespace qv
