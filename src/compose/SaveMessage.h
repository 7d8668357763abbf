#pragma once
// The text shown after a save: the confirmation, or what went wrong.
#include <string>

#include "runtime/Snapshot.h"
#include "runtime/WriteError.h"

namespace qv {

struct SaveOutcome {
  bool captured = true;                       // the snapshot holds a picture
  bool bmpWritten = false;                    // "d:\1.bmp" was written completely
  WriteError bmpFailure = WriteError::None;   // why it was not
  ConvertResult jpegResult = ConvertOk;       // the converter's result
  WriteError jpegFailure = WriteError::None;  // why it did not write "c:\1.jpg"
};

std::string ComposeSaveMessage(const SaveOutcome& outcome);

// The message of a "Save as" that wrote nothing: "无法写入 <path>：<why>",
// why being the encoder's failure when `encoded` is false, else the write's.
std::string ComposeSaveAsFailure(const std::string& path, bool encoded, WriteError error);

// The user's words for a file that could not be written, naming the drive of
// `path` when that is what is missing.
std::string DescribeWriteFailure(WriteError error, const std::string& path);

}  // namespace qv
