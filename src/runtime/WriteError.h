#pragma once
// Why a file could not be written: the one vocabulary of the file writers,
// from the OS layer up to the runtime's callers, who word it for the user.

namespace qv {

enum class WriteError {
  None,            // written completely
  EmptyPath,       // no file name given
  NoDrive,         // the path names a drive that is missing
  NoFolder,        // the folder to write into does not exist
  NotAFile,        // a folder or device of that name is in the way
  ReadOnlyTarget,  // the file exists and is read-only
  OpenFailed,      // the file could not be created
  DiskFull,        // no space left, a file size limit or a quota
  IoError,         // any other failure while writing or replacing
};

}  // namespace qv
