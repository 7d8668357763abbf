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
  DanglingLink,    // the name is a symbolic link to nothing
  ReadOnlyTarget,  // the file exists and is read-only
  OpenFailed,      // the file could not be created
  PermissionDenied,  // the folder or file may not be written by this user
  NameTooLong,     // the file name is longer than the file system takes
  DiskFull,        // no space left or a quota
  FileTooLarge,    // past the process's file size limit or the file system's largest file
  BrokenPipe,      // the reader of a pipe went away
  IoError,         // any other failure while writing or replacing
};

}  // namespace qv
