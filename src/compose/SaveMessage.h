#pragma once
// The save's two files and the text shown after a save: the confirmation, or
// what went wrong.
#include <string>
#include <string_view>

#include "runtime/RuntimeResult.h"
#include "runtime/Paths.h"

namespace qv {

// The files every save writes: the snapshot, and the JPEG converted from it.
inline constexpr char kSavedBmpPath[] = "d:\\1.bmp";
inline constexpr char kSavedJpegPath[] = "c:\\1.jpg";

struct SaveOutcome {
  bool captured = true;  // the snapshot holds a picture
  RuntimeResult<> bmp;   // writing kSavedBmpPath
  RuntimeResult<> jpeg;  // converting it into kSavedJpegPath
};

std::string ComposeSaveMessage(const SaveOutcome& outcome);

// The message of a "Save as" that wrote nothing: "无法写入 <path>：<why>",
// why being "无法生成图片数据" when the picture could not be encoded
// (a ConvertError), else the write's.
std::string ComposeSaveAsFailure(const HostPath& path, const RuntimeError& error);

// The user's words for why a save's file was not written, naming the drive
// of `path` when that is what is missing, and the snapshot's file when the
// converter could not read it.
std::string DescribeSaveFailure(const RuntimeError& error, std::string_view path);

}  // namespace qv
