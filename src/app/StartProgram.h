#pragma once
// The program's start routine, the window chain and the close handlers.
namespace qv {

// Sets the runtime up, binds the program's events, loads ToolbarWindow and
// runs the message loop; 0 at the end.
int StartProgram();
// Has the skin engine decode StageWindow's skin on a thread of its own, so
// that it is ready when StageWindow is built.
void PreloadStageSkin();

void OnToolbarCreated();  // ToolbarWindow created: loads StageWindow
void OnStageCreated();    // StageWindow created
void CloseFromToolbar();  // "关闭" on ToolbarWindow: StageWindow goes first
void CloseFromStage();    // "关闭" on StageWindow: ToolbarWindow goes first

}  // namespace qv
