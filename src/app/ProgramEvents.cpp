// The one table that joins the windows' events to the program's handlers.
#include "app/ProgramEvents.h"

#include "app/StartProgram.h"
#include "compose/Handlers.h"
#include "runtime/Events.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv {

void BindProgramEvents() {
  static const EventBinding kBindings[] = {
      {ToolbarWindow, WindowEvent::Created, OnToolbarCreated},
      {toolbar::ApplyButton, ApplyDialogueLines},  // "生成效果"
      {toolbar::CloseButton, CloseFromToolbar},    // "关闭"
      {StageWindow, WindowEvent::Created, OnStageCreated},
      {stage::OpenButton, OpenPicture},           // "打开图片"
      {stage::SaveButton, SaveComposedPicture},   // "保存图片"
      {stage::CloseButton, CloseFromStage},       // "关闭"
      // Pictures in and out without the open dialog, and Save as.
      {StageWindow, WindowEvent::DropReceived, DropPicture},
      {StageWindow, WindowEvent::PasteKey, PastePicture},
      {StageWindow, WindowEvent::CopyKey, CopyComposedPicture},
      {StageWindow, WindowEvent::SaveKey, SaveComposedPictureAs},  // Save as
  };
  BindEvents(kBindings);
}

}  // namespace qv
