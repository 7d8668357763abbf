#pragma once
// Reading and writing one setting of one control of a loaded window. Controls
// are addressed by window and name, typed by kind (ControlRef.h). Texts are
// UTF-8. Every accessor on a window that is not loaded raises the fatal
// runtime error "未载入欲访问窗口组件所在的窗口".
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/ControlRef.h"
#include "runtime/RuntimeResult.h"
#include "runtime/Paths.h"

namespace qv {

// Names one control of a loaded window, for a snapshot; 0 names none.
using WindowHandle = std::uintptr_t;

std::string GetEditText(EditBoxRef control);
void SetEditText(EditBoxRef control, std::string_view text);

// Sets a transparent label's caption and redraws what lies beneath it at once.
void SetLabelCaption(LabelRef control, std::string_view text);
std::string GetLabelCaption(LabelRef control);

// Picture box: stores a copy of the bytes (a buffer handed over is kept as it
// is), decodes them and repaints; empty clears. What it shows: nothing when
// the bytes show as a picture, else the PictureError (the box then shows its
// background).
RuntimeResult<> SetPicture(PictureBoxRef control, ByteView bytes);
RuntimeResult<> SetPicture(PictureBoxRef control, ByteBuffer&& bytes);
ByteBuffer GetPicture(PictureBoxRef control);
// SetPicture when the box shows the bytes as a picture of its own formats
// (JPEG, BMP, icon, cursor, GIF, PCX); otherwise the PictureError, with the
// picture left as it was. The bytes are decoded once, for showing.
RuntimeResult<> SetPictureIfShown(PictureBoxRef control, ByteView bytes);

// Common dialog component.
void SetDialogFilter(CommonDialogRef control, std::string_view filter);
// The file last confirmed, as the system named it; empty before the first.
HostPath GetDialogFileName(CommonDialogRef control);
// The file the next dialog starts from, as if the user had chosen it there.
void SetDialogFileName(CommonDialogRef control, const HostPath& path);

// 0 when the window is loaded but has no such control.
WindowHandle GetWindowHandle(ControlAddress control);

}  // namespace qv
