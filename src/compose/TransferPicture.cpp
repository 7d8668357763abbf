// Pictures in and out of the picture area without the file dialog: dropped
// on StageWindow, pasted with Ctrl+V, copied with Ctrl+C.
#include "compose/Handlers.h"
#include "compose/StagePicture.h"
#include "runtime/Accessibility.h"
#include "runtime/Controls.h"
#include "runtime/HostPathFiles.h"
#include "runtime/Transfer.h"
#include "windows/StageWindow.h"

namespace qv {

namespace {

// A file the picture box reads is opened as if chosen in the open dialog,
// which then starts from it; any other picture file the toolkit reads (PNG,
// WebP, TIFF...) is shown as image data is; a file nothing reads leaves the
// picture as it is.
void ShowTransferredFile(const HostPath& path) {
  const RuntimeResult<ByteBuffer> bytes = ReadFileAtHostPath(path);
  if (!bytes) return;
  if (!SetPictureIfShown(stage::PictureBox, *bytes) &&
      !SetPictureFromImageFile(stage::PictureBox, *bytes))
    return;
  SetDialogFileName(stage::OpenDialog, path);
  NamePictureByFile(path);
}

// Image data without a file is shown as it is.
void ShowTransferredPicture(TransferSource source) {
  const HostPath path = GetTransferredFilePath(source);
  if (!path.empty()) {
    ShowTransferredFile(path);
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
