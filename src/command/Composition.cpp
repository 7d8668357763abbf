// The composition session: the program's handlers over its own windows,
// built on the screenless runtime.
#include "command/Composition.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "command/OutputFiles.h"
#include "compose/Handlers.h"
#include "compose/StagePicture.h"
#include "runtime/Controls.h"
#include "runtime/HostPathFiles.h"
#include "runtime/PauseWithEvents.h"
#include "runtime/ScreenlessRuntime.h"
#include "runtime/Transfer.h"
#include "runtime/Windows.h"
#include "skin/ApplySkin.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::command {

namespace {

// Shows the picture file as a drop on the program's window does: a format of
// the picture box's own as the box shows it, any other picture the toolkit
// reads (PNG, WebP, TIFF...) as dropped image data, within the same bounds.
// The box keeps the file's bytes as they were read, without a copy.
RuntimeResult<> ShowPicture(ByteBuffer&& file) {
  RuntimeResult<> shown = SetPicture(stage::PictureBox, std::move(file));
  if (!shown && shown.error() == RuntimeError(PictureError::NotRecognised) &&
      SetPictureFromImageFile(stage::PictureBox, GetPicture(stage::PictureBox)))
    return {};
  return shown;
}

}  // namespace

struct CompositionSession::State {
  State(int& argc, char** argv) : runtime(argc, argv) {}
  ScreenlessRuntime runtime;
  ByteBuffer builtInPicture;
  bool showingBuiltIn = true;
  bool skinLoaded = false;  // without the skin no composition can be made
};

CompositionSession::CompositionSession(int& argc, char** argv)
    : state_(std::make_unique<State>(argc, argv)) {
  // Without bound events, loading a window builds and shows it and runs
  // nothing else.
  LoadWindow(StageWindow);
  LoadWindow(ToolbarWindow);
  state_->builtInPicture = GetPicture(stage::PictureBox);
  // The skin colours the picture area's frame, so it is part of the saved
  // picture; the engine is loaded from memory, so nothing is installed.
  state_->skinLoaded = ApplySkinWithoutInstalling(kStageSkin);
  // The windows take up the skin's colours as its restyling is dispatched.
  DispatchPendingEvents();
}

CompositionSession::~CompositionSession() = default;

CommandResult<> CompositionSession::Compose(const CompositionRequest& request,
                                            const CompositionOutputs& outputs) {
  return Snapshot(request).and_then(
      [&](const ByteBuffer& snapshot) { return WriteOutputs(snapshot, outputs); });
}

CommandResult<ByteBuffer> CompositionSession::Snapshot(const CompositionRequest& request) {
  if (!state_->skinLoaded) return Fail(FailureKind::SkinNotLoaded);
  // The lines are typed into the edit boxes and applied by the program's own
  // handler, so an edit box's limits apply as they do to a user.
  for (std::size_t row = 0; row < toolbar::LineEdits.size(); ++row) {
    SetEditText(toolbar::LineEdits[row], request.lines[row]);
  }
  ApplyDialogueLines();

  if (request.picturePath.empty()) {
    if (!state_->showingBuiltIn) SetPicture(stage::PictureBox, state_->builtInPicture);
    state_->showingBuiltIn = true;
  } else {
    RuntimeResult<ByteBuffer> file = ReadFileAtHostPath(HostPath(request.picturePath));
    if (!file) return Fail(FailureKind::PictureNotRead, request.picturePath, file.error());
    state_->showingBuiltIn = false;
    if (const RuntimeResult<> shown = ShowPicture(std::move(*file)); !shown)
      return Fail(FailureKind::PictureNotShown, request.picturePath, shown.error());
  }

  ByteBuffer snapshot = SnapshotStagePicture();
  if (snapshot.empty()) return Fail(FailureKind::NotCaptured);
  return snapshot;
}

}  // namespace qv::command
