/*
 * Keeps the codecs' hooks in process-wide atomics, stored with release and loaded with acquire, so
 * a thread that sees a hook also sees what was written before it was set.
 */
#include "imaging/SystemServices.h"

#include <atomic>

namespace qv::imaging {
namespace {

// Set once at start-up, read by decoders on any thread.
std::atomic<LargeBlockPreparer> largeBlockPreparer{nullptr};
std::atomic<const LibraryLoader*> libraryLoader{nullptr};

}  // namespace

void SetLargeBlockPreparer(LargeBlockPreparer preparer) {
  largeBlockPreparer.store(preparer, std::memory_order_release);
}

LargeBlockPreparer CurrentLargeBlockPreparer() {
  return largeBlockPreparer.load(std::memory_order_acquire);
}

void PrepareLargeBlock(void* data, std::size_t size) {
  // Loads the preparer once, so a concurrent reset to null cannot strike between the test and the
  // call.
  if (LargeBlockPreparer preparer = CurrentLargeBlockPreparer()) preparer(data, size);
}

void SetLibraryLoader(const LibraryLoader* loader) {
  libraryLoader.store(loader, std::memory_order_release);
}

const LibraryLoader* CurrentLibraryLoader() {
  return libraryLoader.load(std::memory_order_acquire);
}

}  // namespace qv::imaging
