/*
 * Keeps the lock-free table of in-progress temporaries that a stop handler scans.
 */
#include "runtime/platform/TrackedTemporaries.h"

namespace qv::platform {

std::atomic<const char*> liveTemporaries[kTrackedTemporaries];

void TrackTemporary(const char* path) {
  for (auto& slot : liveTemporaries) {
    const char* empty = nullptr;
    // Takes the first free slot; with all 128 full the name goes untracked.
    if (slot.compare_exchange_strong(empty, path)) return;
  }
}

void UntrackTemporary(const char* path) {
  for (auto& slot : liveTemporaries) {
    const char* tracked = path;
    if (slot.compare_exchange_strong(tracked, nullptr)) return;
  }
}

}  // namespace qv::platform
