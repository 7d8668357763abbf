#pragma once
// What the OS layer's files give each other: the handling of names, folders
// and temporaries both systems share (Folders.cpp, Temporaries.cpp), and the
// few calls each system's own file makes for it (PlatformPosix.cpp,
// PlatformWin.cpp).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/platform/OsError.h"
#include "runtime/platform/Platform.h"

namespace qv::platform {

// Shared.

// The folder holding the path's last name: "." for a bare name; a root
// ("/", "D:/") is its own.
std::string ParentFolder(const std::string& path);
std::string FileName(const std::string& path);
// The folder and a name in it, with one separator between them.
std::string JoinName(const std::string& folder, const std::string& name);

// "<folder>/<target>.part-<process>-": the name of the target's temporaries
// before their counter, the target's name cut short where the whole would
// pass the longest file name, so that every name that fits can be written.
std::string TemporaryStem(const std::string& target);

// The temporaries of replacing writes in progress, for a stop handler (a
// signal's, or the console's on Windows) to remove: a fixed table of their
// names that a handler may read at any moment. A name is entered before its
// file is created and taken out after the file was renamed or removed.
inline constexpr std::size_t kTrackedTemporaries = 128;
// A handler reads the slots with load(); a null slot is free.
extern std::atomic<const char*> liveTemporaries[kTrackedTemporaries];
static_assert(std::atomic<const char*>::is_always_lock_free);
// The process that made a name of the form "<process>-<n>" (the rest of a
// temporary's name after its prefix, a library image's folder); 0 when the
// name is not of that form.
std::uint64_t OwnerOfName(std::string_view name);
void TrackTemporary(const char* path);
void UntrackTemporary(const char* path);

// Each system's.

// The characters that separate names: '/', and on Windows '\' as well.
extern const char* const kSeparators;
// The name cut to at most `units` of the unit the system counts names in
// (bytes, or UTF-16 units on Windows, never inside a character there).
std::string NameCutTo(const std::string& name, std::size_t units);
std::uint64_t CurrentProcess();
// True only when no process of that number is running.
bool ProcessIsGone(std::uint64_t process);
// Removes every regular file in the folder whose name `remove` accepts;
// links and folders are left alone.
void RemoveFilesIn(const std::string& folder, const std::function<bool(const std::string&)>& remove);
// Creates one folder whose parent exists; one already there is no failure.
OsResult<> MakeFolder(const std::string& hostPath);
// The target's path, a symbolic link followed to the file it names.
std::string FollowLink(const std::string& path);
// The longest file name the folder's file system takes, and a name's length,
// in the unit the system counts names in.
std::size_t LongestName(const std::string& folder);
std::size_t NameLength(const std::string& name);
// Why a folder to write into is not there: NoFolder, or NoDrive where a
// drive is missing.
OsError WhyNoFolder(const std::string& folder);
// Writes all of the bytes to the open file.
OsResult<> WriteAll(const FileDescriptor& file, ByteView bytes);
// Makes what was written to the file durable.
OsResult<> FlushToDisk(const FileDescriptor& file);
// Puts the closed temporary in the target's place, keeping the target's
// recorded attributes where the system has not already.
OsResult<> PutInPlace(const std::string& temporary, const std::string& target);
// Makes a rename in the folder durable where the system needs telling; best
// effort, the file is safe already.
void SyncFolder(const std::string& folder);
void RemoveFile(const std::string& path);

}  // namespace qv::platform
