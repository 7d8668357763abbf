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

std::string Describe(OsError error, std::string_view path) {
  switch (error) {
    case OsError::EmptyPath: return "没有给出文件名";
    case OsError::NoDrive: return std::string("找不到驱动器 ") + DriveLetter(path) + ":";
    case OsError::NoFolder:
    case OsError::Missing: return "找不到文件夹或驱动器";
    case OsError::NotAFile:
    case OsError::DanglingLink: return "同名的文件夹已存在";
    case OsError::ReadOnlyTarget: return "文件是只读的";
    case OsError::OpenFailed:
    case OsError::PermissionDenied:
    case OsError::NameTooLong: return "无法创建文件";
    case OsError::DiskFull:
    case OsError::FileTooLarge: return "磁盘已满";
    case OsError::BrokenPipe:
    case OsError::IoError: break;
  }
  return "写入时出错";
}

// The converter reads the snapshot's file back, so its source is always kBmp.
std::string Describe(ConvertError error, std::string_view) {
  switch (error) {
    case ConvertError::NoSource: return "找不到源文件 " + kBmp;
    case ConvertError::Unreadable: return "无法读取源文件 " + kBmp;
    case ConvertError::NotEncoded: return "无法创建文件";
    case ConvertError::BadArguments: return "转换参数无效";
  }
  return "转换时出错";
}

// A save reads no file and shows no picture; these read as a failed write.
std::string Describe(ReadError, std::string_view) { return "写入时出错"; }
std::string Describe(PictureError, std::string_view) { return "写入时出错"; }

// The converter's target not written is named by the write's reason only
// where the disk is to blame; every other refusal of it reads "无法创建文件".
std::string DescribeJpegFailure(const RuntimeError& error) {
  const OsError* write = std::get_if<OsError>(&error);
  if (write && *write != OsError::DiskFull && *write != OsError::FileTooLarge)
    return "无法创建文件";
  return DescribeSaveFailure(error, kJpeg);
}

}  // namespace

std::string DescribeSaveFailure(const RuntimeError& error, std::string_view path) {
  return std::visit([path](auto reason) { return Describe(reason, path); }, error);
}

std::string ComposeSaveAsFailure(const HostPath& path, const RuntimeError& error) {
  const std::string shown = path.Shown();
  const std::string reason = std::holds_alternative<ConvertError>(error)
                                 ? "无法生成图片数据"
                                 : DescribeSaveFailure(error, shown);
  return "无法写入 " + shown + "：" + reason;
}

std::string ComposeSaveMessage(const SaveOutcome& outcome) {
  if (!outcome.captured) return "无法截取图片区域，没有保存任何文件";
  if (outcome.bmp && outcome.jpeg) return "以保存到D盘内";
  std::string text;
  if (!outcome.bmp)
    text += "无法写入 " + kBmp + "：" + DescribeSaveFailure(outcome.bmp.error(), kBmp);
  if (!outcome.jpeg) {
    if (!text.empty()) text += "\n";
    text += "无法写入 " + kJpeg + "：" + DescribeJpegFailure(outcome.jpeg.error());
  } else {
    text += "\n" + kJpeg + " 是由先前保存的 " + kBmp + " 生成的";
  }
  return text;
}

}  // namespace qv
