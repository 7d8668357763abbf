#pragma once
// The picture file types "Save as" offers, and the one a chosen name means.
#include <string_view>

#include "runtime/SnapshotFiles.h"

namespace qv {

// The dialog's types, in order: PNG (selected at first), JPEG, BMP.
inline constexpr std::string_view kSaveAsFilter =
    "PNG 图片 (*.png);;JPEG 图片 (*.jpg *.jpeg);;BMP 图片 (*.bmp)";

// The type a chosen file is written as: told by its name's extension (.png;
// .jpg, .jpeg, .jpe, .jfif; .bmp, .dib; any case), else the type selected in
// the dialog (its index in kSaveAsFilter; PNG when out of range).
PictureFileType SaveAsType(std::string_view path, int selectedType);

}  // namespace qv
