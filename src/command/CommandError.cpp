// The command's words for every failure it reports.
#include "command/CommandError.h"

#include <variant>

namespace qv::command {
namespace {

// Each Describe overload gives the clause that follows "subject: " in a failure's message.
std::string Describe(ReadError error) {
  switch (error) {
    case ReadError::Missing: return "no such file";
    case ReadError::DanglingLink: return "a symbolic link to nothing";
    case ReadError::Folder: return "is a folder, not a picture file";
    case ReadError::NotAFile: return "not a regular file (a pipe or device)";
    case ReadError::Empty: return "the file is empty";
    case ReadError::TooLarge: return "too large to be a picture Quorvane shows (over 512 MiB)";
    // Unreadable breaks out so it shares the closing text with any value outside the listed
    // enumerators.
    case ReadError::Unreadable: break;
  }
  return "cannot be read (permission denied or an input/output error)";
}

std::string Describe(PictureError error) {
  switch (error) {
    case PictureError::NoBytes: return "empty";
    case PictureError::NotRecognised: return "not a picture format Quorvane shows";
    case PictureError::Damaged: return "damaged, cut short or of an unsupported kind";
    case PictureError::OverBudget: return "too large to show";
  }
  // Reached only for a value outside the enumerators.
  return "cannot be shown";
}

std::string Describe(OsError error) {
  switch (error) {
    case OsError::EmptyPath: return "no file name given";
    // A missing drive and a missing folder are worded alike.
    case OsError::NoDrive:
    case OsError::NoFolder: return "no such folder";
    case OsError::Missing: return "no such file";
    case OsError::NotAFile: return "a folder, pipe or device of that name is in the way";
    case OsError::DanglingLink: return "it is a symbolic link to nothing";
    case OsError::ReadOnlyTarget: return "the file is read-only";
    case OsError::PermissionDenied: return "permission denied";
    case OsError::NameTooLong: return "file name too long";
    case OsError::OpenFailed: return "the file cannot be created";
    case OsError::DiskFull: return "no space left on the device";
    case OsError::FileTooLarge: return "file too large (over the file size limit)";
    case OsError::BrokenPipe: return "broken pipe (the reader went away)";
    case OsError::IoError: return "input/output error while writing";
  }
  return "error while writing";
}

// There is one wording for every encoder failure, so the value is not inspected.
std::string Describe(ConvertError) { return "the encoder failed"; }

// Calls the Describe overload for whichever error type the variant holds, and gives "" when the
// runtime gave no reason.
std::string Why(const std::optional<RuntimeError>& why) {
  return why ? std::visit([](auto reason) { return Describe(reason); }, *why) : "";
}

// "-" is the name that stands for standard output, so messages spell it out.
std::string ShownName(const std::string& path) {
  return path == "-" ? std::string("standard output") : path;
}

std::string Describe(const Failure& failure) {
  switch (failure.what) {
    case FailureKind::SkinNotLoaded: return "the skin engine could not be loaded";
    case FailureKind::PictureNotRead:
    // Both picture failures read as the file name, a colon, then the runtime's reason.
    case FailureKind::PictureNotShown: return failure.subject + ": " + Why(failure.why);
    case FailureKind::NotCaptured: return "the picture area could not be captured";
    case FailureKind::JpegNotMade:
      return "cannot make the JPEG for " + ShownName(failure.subject);
    case FailureKind::PngNotMade: return "cannot make the PNG for " + ShownName(failure.subject);
    case FailureKind::OutputNotWritten:
      return "cannot write " + ShownName(failure.subject) + ": " + Why(failure.why);
  }
  return "failed";
}

}  // namespace

// Joins failures in the order they happened. Example: two failed outputs give "cannot write a.bmp:
// …; cannot write b.jpg: …". An error with no failures gives "".
std::string DescribeCommandError(const CommandError& error) {
  std::string text;
  for (const Failure& failure : error.failures)
    text += (text.empty() ? "" : "; ") + Describe(failure);
  return text;
}

}  // namespace qv::command
