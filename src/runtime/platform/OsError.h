#pragma once
// Why the operating system refused a file, folder or library operation: the
// one error of the OS layer, which the runtime hands on to its callers, who
// word it for the user. Every fallible operation of the layer returns
// OsResult<T>, the value or its OsError.
#include "base/Expected.h"

namespace qv {

enum class OsError {
  EmptyPath,         // no file name given
  NoDrive,           // the path names a drive that is missing
  NoFolder,          // the folder to write into does not exist
  Missing,           // nothing of that name exists (a read, a library)
  NotAFile,          // a folder or device of that name is in the way
  DanglingLink,      // the name is a symbolic link to nothing
  ReadOnlyTarget,    // the file exists and is read-only
  OpenFailed,        // the file could not be created, or the library not loaded
  PermissionDenied,  // the folder or file may not be written by this user
  NameTooLong,       // the file name is longer than the file system takes
  DiskFull,          // no space left or a quota
  FileTooLarge,      // past the process's file size limit or the file system's largest file
  BrokenPipe,        // the reader of a pipe went away
  IoError,           // any other failure while reading, writing or replacing
};

template <typename T = void>
using OsResult = Expected<T, OsError>;

}  // namespace qv
