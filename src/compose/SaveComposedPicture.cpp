// "保存图片": saves what the picture box shows as "d:\1.bmp", then converts
// that file into "c:\1.jpg".
#include "compose/Handlers.h"
#include "compose/SaveMessage.h"
#include "compose/SavedJpeg.h"
#include "compose/StagePicture.h"
#include "runtime/Converter.h"
#include "runtime/Files.h"
#include "runtime/MessageBox.h"
#include "runtime/PauseWithEvents.h"

namespace qv {

void SaveComposedPicture() {
  const ByteBuffer snapshot = SnapshotStagePicture();
  SaveOutcome outcome;
  outcome.captured = !snapshot.empty();
  // Nothing is written without a picture, so an earlier save is never
  // replaced by an empty file.
  if (outcome.captured) {
    outcome.bmp = ReplaceWholeFile(kSavedBmpPath, {snapshot});
    outcome.jpeg =
        ConvertToJpeg(kSavedBmpPath, kSavedJpegPath, kSavedJpeg.greyscale, kSavedJpeg.quality,
                      kSavedJpeg.optimizeHuffman, kSavedJpeg.smoothing);
  }
  PauseWithEvents(200);
  ShowMessageBox(ComposeSaveMessage(outcome), kMessageBoxOk);
}

}  // namespace qv
