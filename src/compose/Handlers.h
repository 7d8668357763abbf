#pragma once
// The composition handlers; app/ProgramEvents binds them to their buttons.
namespace qv {

void ApplyDialogueLines();   // "生成效果" on ToolbarWindow
void OpenPicture();          // "打开图片" on StageWindow
void SaveComposedPicture();  // "保存图片" on StageWindow
void DropPicture();          // a file or image dropped on StageWindow
void PastePicture();         // Ctrl+V on StageWindow
void CopyComposedPicture();  // Ctrl+C on StageWindow
void SaveComposedPictureAs();  // Ctrl+S on StageWindow

}  // namespace qv
