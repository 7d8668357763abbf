// The composition session: the program's handlers over its own windows,
// built on the screenless runtime.
#include "command/Composition.h"

#include <cstddef>
#include <optional>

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

std::string DescribeReadError(ReadError error) {
  switch (error) {
    case ReadError::None: return "";
    case ReadError::Missing: return "no such file";
    case ReadError::DanglingLink: return "a symbolic link to nothing";
    case ReadError::Folder: return "is a folder, not a picture file";
    case ReadError::NotAFile: return "not a regular file (a pipe or device)";
    case ReadError::Empty: return "the file is empty";
    case ReadError::TooLarge: return "too large to be a picture Quorvane shows (over 512 MiB)";
    case ReadError::Unreadable:
      return "cannot be read (permission denied or an input/output error)";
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

// Shows the picture file as a drop on the program's window does: a format of
// the picture box's own as the box shows it, any other picture the toolkit
// reads (PNG, WebP, TIFF...) as dropped image data, within the same bounds.
// Empty when shown; otherwise why not.
std::string ShowPicture(ByteView bytes) {
  SetPicture(stage::PictureBox, bytes);
  const PictureState shown = GetPictureState(stage::PictureBox);
  if (shown == PictureState::NotRecognised && SetPictureFromImageFile(stage::PictureBox, bytes)) {
    return "";
  }
  return DescribePictureState(shown);
}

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
  const ComposedSnapshot composed = Snapshot(request);
  if (!composed.result.ok) return composed.result;
  return WriteOutputs(composed.snapshot, outputs);
}

ComposedSnapshot CompositionSession::Snapshot(const CompositionRequest& request) {
  if (!state_->setUpError.empty()) return {Failure(state_->setUpError), {}};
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
      return {Failure(request.picturePath + ": " + DescribeReadError(file.error)), {}};
    }
    state_->showingBuiltIn = false;
    if (std::string problem = ShowPicture(file.bytes); !problem.empty()) {
      return {Failure(request.picturePath + ": " + problem), {}};
    }
  }

  ByteBuffer snapshot = SnapshotStagePicture();
  if (snapshot.empty()) return {Failure("the picture area could not be captured"), {}};
  return {{true, ""}, std::move(snapshot)};
}

}  // namespace qv::command
