#pragma once
// What screen readers say for controls whose content is not text. Windows,
// edit boxes, labels and buttons are named by their own texts; a picture box
// is named by the program, which knows where its picture came from.
#include <span>
#include <string>
#include <string_view>

#include "runtime/ControlRef.h"

namespace qv {

// Names the picture a picture box shows (a file's name, or what the picture
// is). Showing another picture forgets the name until it is named again.
void SetPictureName(PictureBoxRef control, std::string_view name);
std::string GetPictureName(PictureBoxRef control);

// Has a screen reader say what the labels now read (those without text
// passed over), without moving the keyboard focus or changing what any
// window shows: their window announces them as a notification that is never
// drawn. Nothing is said when all are empty.
void AnnounceLabels(std::span<const LabelRef> labels);

}  // namespace qv
