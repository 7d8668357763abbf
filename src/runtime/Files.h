#pragma once
// Whole-file services for the program's own files. Every path is a
// ProgramPath ("d:\1.bmp", the run directory joined with "\SkinH_EL.dll")
// and is mapped to a host path by ResolveHostPath before any file operation;
// files named by the system (a dialog, a drop) are HostPathFiles' business.
#include <initializer_list>
#include <optional>
#include <string>

#include "base/ByteBuffer.h"
#include "runtime/RuntimeResult.h"
#include "runtime/Paths.h"

namespace qv {

// Maps a program path to a host path: a leading drive letter "X:" becomes the
// drive's folder (see DriveFolder), every backslash of the DOS form becomes a
// slash; the folder a path lies below is kept as it stands. A pure look-up:
// nothing is created. Empty when the path names a drive while no folder for
// the drives is known.
std::optional<HostPath> ResolveHostPath(const ProgramPath& path);
// The user's pictures folder as the desktop names it (XDG user directories),
// whether or not it exists; empty when none is named.
std::optional<HostPath> PicturesFolder();
// The folder standing for drive X: $QUORVANE_DRIVES/X when that variable is
// set, else <the user's Pictures folder>/Quorvane/X on Linux and the drive
// itself ("X:") on Windows. Only a write creates it.
std::optional<HostPath> DriveFolder(char letter);

// Writes the buffers in order through a temporary beside the target and
// renames it over the target once all of it is on disk (platform
// ReplacingFile), creating the drive's folder first when the path names a
// drive. On any failure the target is left as it was and no temporary
// remains. The error is the OsError saying why: an empty path, a drive
// whose folder cannot be made, a missing folder, a target that is read-only
// or no regular file, or a write error.
RuntimeResult<> ReplaceWholeFile(const ProgramPath& path, std::initializer_list<ByteView> buffers);
// ReplaceWholeFile as true when written, false otherwise.
bool WriteWholeFile(const ProgramPath& path, std::initializer_list<ByteView> buffers);
inline bool WriteWholeFile(const ProgramPath& path, ByteView buffer) {
  return WriteWholeFile(path, {buffer});
}
// True when a directory entry of exactly that name exists (file or folder).
bool PathExists(const ProgramPath& path);

// The hidden file attribute.
inline constexpr int kAttrHidden = 0x02;
// Replaces the file's whole attribute set with flags & 0x27 (read-only 0x01,
// hidden 0x02, system 0x04, archive 0x20); read-only also clears the owner's
// write bit. True on success.
bool SetFileAttributeFlags(const ProgramPath& path, int flags);

// The directory holding the program's executable, without a trailing
// separator: a host folder, to which the program joins its own DOS names.
ProgramPath GetRunDirectory();

}  // namespace qv
