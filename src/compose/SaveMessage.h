#pragma once
// The save's two files and the text shown after a save: the confirmation, or
// what went wrong.
#include <string>
#include <string_view>

#include "runtime/Converter.h"
#include "runtime/platform/WriteError.h"

namespace qv {

// The files every save writes: the snapshot, and the JPEG converted from it.
inline constexpr char kSavedBmpPath[] = "d:\\1.bmp";
inline constexpr char kSavedJpegPath[] = "c:\\1.jpg";

struct SaveOutcome {
  bool captured = true;               // the snapshot holds a picture
  WriteError bmp = WriteError::None;  // writing kSavedBmpPath (None: written)
  ConvertOutcome jpeg;                // converting it into kSavedJpegPath
};

std::string ComposeSaveMessage(const SaveOutcome& outcome);

// The message of a "Save as" that wrote nothing: "无法写入 <path>：<why>",
// why being the encoder's failure when `encoded` is false, else the write's.
std::string ComposeSaveAsFailure(const HostPath& path, bool encoded, WriteError error);

// The user's words for a file that could not be written, naming the drive of
// `path` when that is what is missing.
std::string DescribeWriteFailure(WriteError error, std::string_view path);

}  // namespace qv
