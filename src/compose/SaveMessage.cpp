// Wording of the message that ends a save.
#include "compose/SaveMessage.h"

namespace qv {
namespace {

const std::string kBmp(kSavedBmpPath);
const std::string kJpeg(kSavedJpegPath);

char DriveLetter(std::string_view path) {
  const char c = path.empty() ? '?' : path[0];
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The converter's failures. A target it could not write is named by the
// write's reason only where the disk is to blame; every other refusal of the
// target reads "无法创建文件".
std::string JpegFailureReason(const ConvertOutcome& jpeg) {
  switch (jpeg.result) {
    case ConvertOk: return "";
    case ConvertNoSource: return "找不到源文件 " + kBmp;
    case ConvertUnreadable: return "无法读取源文件 " + kBmp;
    case ConvertWriteFailed:
      return jpeg.writeError == WriteError::DiskFull || jpeg.writeError == WriteError::FileTooLarge
                 ? DescribeWriteFailure(jpeg.writeError, kJpeg)
                 : "无法创建文件";
    case ConvertBadArguments: return "转换参数无效";
  }
  return "转换时出错";
}

}  // namespace

std::string DescribeWriteFailure(WriteError error, std::string_view path) {
  switch (error) {
    case WriteError::None: return "";
    case WriteError::EmptyPath: return "没有给出文件名";
    case WriteError::NoDrive: return std::string("找不到驱动器 ") + DriveLetter(path) + ":";
    case WriteError::NoFolder: return "找不到文件夹或驱动器";
    case WriteError::NotAFile:
    case WriteError::DanglingLink: return "同名的文件夹已存在";
    case WriteError::ReadOnlyTarget: return "文件是只读的";
    case WriteError::OpenFailed:
    case WriteError::PermissionDenied:
    case WriteError::NameTooLong: return "无法创建文件";
    case WriteError::DiskFull:
    case WriteError::FileTooLarge: return "磁盘已满";
    case WriteError::BrokenPipe:
    case WriteError::IoError: return "写入时出错";
  }
  return "写入时出错";
}

std::string ComposeSaveAsFailure(const HostPath& path, bool encoded, WriteError error) {
  const std::string shown = path.Shown();
  const std::string reason = encoded ? DescribeWriteFailure(error, shown) : "无法生成图片数据";
  return "无法写入 " + shown + "：" + (reason.empty() ? "写入时出错" : reason);
}

std::string ComposeSaveMessage(const SaveOutcome& outcome) {
  if (!outcome.captured) return "无法截取图片区域，没有保存任何文件";
  if (outcome.bmp == WriteError::None && outcome.jpeg.result == ConvertOk) return "以保存到D盘内";
  std::string text;
  if (outcome.bmp != WriteError::None) {
    text += "无法写入 " + kBmp + "：" + DescribeWriteFailure(outcome.bmp, kBmp);
  }
  if (outcome.jpeg.result != ConvertOk) {
    if (!text.empty()) text += "\n";
    text += "无法写入 " + kJpeg + "：" + JpegFailureReason(outcome.jpeg);
  } else {
    text += "\n" + kJpeg + " 是由先前保存的 " + kBmp + " 生成的";
  }
  return text;
}

}  // namespace qv
