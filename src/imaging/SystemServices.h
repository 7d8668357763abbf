#pragma once
// What the codecs take from the system they run on, given to them by the
// program at start-up, before the first picture is read. Without them the
// codecs still work: large buffers are only allocated, and TIFFs are not read.
#include <cstddef>

namespace qv::imaging {

// Readies a fresh, untouched block that is about to be filled, e.g. maps it
// in at once. Only advice: the block is usable whatever it does.
using LargeBlockPreparer = void (*)(void* data, std::size_t size);
void SetLargeBlockPreparer(LargeBlockPreparer preparer);  // null: none
LargeBlockPreparer CurrentLargeBlockPreparer();
// Hands the block to the preparer, when there is one.
void PrepareLargeBlock(void* data, std::size_t size);

// Opens shared libraries by name and finds their entries.
struct LibraryLoader {
  void* (*open)(const char* name);                  // null when it cannot
  void* (*find)(void* library, const char* entry);  // null when missing
  void (*close)(void* library);
};
// The loader must outlive every read; null takes it away again.
void SetLibraryLoader(const LibraryLoader* loader);
const LibraryLoader* CurrentLibraryLoader();

}  // namespace qv::imaging
