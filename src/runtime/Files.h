#pragma once
// Whole-file services. Every path is given in the program's own form (DOS
// style: "d:\1.bmp", the run directory joined with "\SkinH_EL.dll") and is
// mapped to a host path by ResolveHostPath before any file operation.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/WriteError.h"

namespace qv {

// Maps a program path to a host path: a leading drive letter "X:" becomes the
// drive's folder (see DriveFolder), every backslash becomes a slash. A pure
// look-up: nothing is created. Empty when the path names a drive while no
// folder for the drives is known.
std::optional<std::string> ResolveHostPath(std::string_view path);
// The user's pictures folder as the desktop names it (XDG user directories),
// whether or not it exists; empty when none is named.
std::optional<std::string> PicturesFolder();
// The folder standing for drive X: $QUORVANE_DRIVES/X when that variable is
// set, else <the user's Pictures folder>/Quorvane/X. Only a write creates it.
std::optional<std::string> DriveFolder(char letter);

// The whole content of a file, shared read; empty on every failure; a short
// read keeps what arrived.
ByteBuffer ReadWholeFile(std::string_view path);
// Writes the buffers in order through a temporary beside the target and
// renames it over the target once all of it is on disk (platform
// ReplacingFile), creating the drive's folder first when the path names a
// drive. On any failure the target is left as it was and no temporary
// remains. Returns None when written, else why not: an empty path, a drive
// whose folder cannot be made, a missing folder, a target that is read-only
// or no regular file, or a write error.
WriteError ReplaceWholeFile(std::string_view path, std::initializer_list<ByteView> buffers);
// ReplaceWholeFile as true when written, false otherwise.
bool WriteWholeFile(std::string_view path, std::initializer_list<ByteView> buffers);
inline bool WriteWholeFile(std::string_view path, ByteView buffer) {
  return WriteWholeFile(path, {buffer});
}
// Writes a file named by a host path (one the user chose in a dialog), not a
// program path, through the same replacing writer as ReplaceWholeFile, with
// the same result.
WriteError WriteHostFile(std::string_view hostPath, ByteView bytes);
// True when a directory entry of exactly that name exists (file or folder).
bool PathExists(std::string_view path);

// File attribute flags: read-only 0x01, hidden 0x02, system 0x04, archive 0x20.
inline constexpr int kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04,
                     kAttrArchive = 0x20;
// Replaces the file's whole attribute set with flags & 0x27. True on success.
bool SetFileAttributeFlags(std::string_view path, int flags);
// The file's attribute set (0 when it has none recorded); empty when unreadable.
std::optional<int> GetFileAttributeFlags(std::string_view path);

// The directory holding the program's executable, without a trailing separator.
std::string GetRunDirectory();

}  // namespace qv
