// The composition session: the program's handlers over its own windows,
// built on the screenless runtime.
#include "command/Composition.h"

#include <cstddef>
#include <optional>

#include "command/OutputFiles.h"
#include "compose/Handlers.h"
#include "compose/StagePicture.h"
#include "runtime/Controls.h"
#include "runtime/Dialogs.h"
#include "runtime/HostPathFiles.h"
#include "runtime/ScreenlessRuntime.h"
#include "runtime/Windows.h"
#include "skin/ApplySkin.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::command {

namespace {

std::string DescribeReadError(ReadError error) {
  switch (error) {
    case ReadError::None: return "";
    case ReadError::Missing: return "no such file";
    case ReadError::NotAFile: return "not a regular file";
    case ReadError::Unreadable: return "cannot be read, or is empty";
  }
  return "cannot be read";
}

std::string DescribePictureState(PictureState state) {
  switch (state) {
    case PictureState::Shown: return "";
    case PictureState::None: return "empty";
    case PictureState::NotRecognised: return "not a picture format Quorvane shows";
    case PictureState::Damaged: return "damaged, cut short or of an unsupported kind";
    case PictureState::OverBudget: return "too large to show";
  }
  return "cannot be shown";
}

CompositionResult Failure(std::string error) { return {false, std::move(error)}; }

}  // namespace

struct CompositionSession::State {
  State(int& argc, char** argv) : runtime(argc, argv) {}
  ScreenlessRuntime runtime;
  ByteBuffer builtInPicture;
  bool showingBuiltIn = true;
  std::string setUpError;  // why no composition can be made; empty when they can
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
  if (!ApplySkinWithoutInstalling(kStageSkin)) {
    state_->setUpError = "the skin engine could not be loaded";
  }
  // The windows take up the skin's colours as its restyling is dispatched.
  DispatchPendingEvents();
}

CompositionSession::~CompositionSession() = default;

CompositionResult CompositionSession::Compose(const CompositionRequest& request,
                                              const CompositionOutputs& outputs) {
  if (!state_->setUpError.empty()) return Failure(state_->setUpError);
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
    const HostFileRead file = ReadFileAtHostPath(HostPath(request.picturePath));
    if (file.error != ReadError::None) {
      return Failure(request.picturePath + ": " + DescribeReadError(file.error));
    }
    SetPicture(stage::PictureBox, file.bytes);
    state_->showingBuiltIn = false;
    const PictureState shown = GetPictureState(stage::PictureBox);
    if (shown != PictureState::Shown) {
      return Failure(request.picturePath + ": " + DescribePictureState(shown));
    }
  }

  const ByteBuffer snapshot = SnapshotStagePicture();
  if (snapshot.empty()) return Failure("the picture area could not be captured");
  return WriteOutputs(snapshot, outputs);
}

}  // namespace qv::command
