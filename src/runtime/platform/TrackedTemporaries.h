#pragma once
// The temporaries of replacing writes in progress, for a stop handler (a
// signal's, or the console's on Windows) to remove: a fixed table of their
// names that a handler may read at any moment. A name is entered before its
// file is created and taken out after the file was renamed or removed.
#include <atomic>
#include <cstddef>

namespace qv::platform {

inline constexpr std::size_t kTrackedTemporaries = 128;
// A handler reads the slots with load(); a null slot is free.
extern std::atomic<const char*> liveTemporaries[kTrackedTemporaries];
static_assert(std::atomic<const char*>::is_always_lock_free);

void TrackTemporary(const char* path);
void UntrackTemporary(const char* path);

}  // namespace qv::platform
