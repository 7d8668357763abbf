// Ctrl+S on StageWindow: saves what the picture box shows under a name and
// type of the user's choice, beside "保存图片", which it never touches.
#include <optional>

#include "compose/Handlers.h"
#include "compose/SaveAsType.h"
#include "compose/SaveMessage.h"
#include "compose/StagePicture.h"
#include "runtime/HostPathFiles.h"
#include "runtime/MessageBox.h"
#include "runtime/SaveDialog.h"
#include "runtime/SnapshotFiles.h"
#include "runtime/Windows.h"
#include "windows/StageWindow.h"

namespace qv {

void SaveComposedPictureAs() {
  // The composition as it is when the key is pressed, before the dialog
  // covers any of it.
  const ByteBuffer snapshot = SnapshotStagePicture();
  if (snapshot.empty()) {
    SaveOutcome nothingCaptured;
    nothingCaptured.captured = false;
    ShowMessageBox(ComposeSaveMessage(nothingCaptured), kMessageBoxIconError);
    return;
  }
  const std::optional<SaveChoice> choice = RunSaveDialog(StageWindow, kSaveAsFilter);
  // Cancelled, or the window was closed while the dialog was up.
  if (!choice || !IsWindowLoaded(StageWindow)) return;
  const RuntimeResult<> written =
      EncodeSnapshot(snapshot, SaveAsType(choice->path.Bytes(), choice->type))
          .and_then(
              [&](const ByteBuffer& file) { return WriteFileAtHostPath(choice->path, {file}); });
  if (!written)
    ShowMessageBox(ComposeSaveAsFailure(choice->path, written.error()), kMessageBoxIconError);
}

}  // namespace qv
