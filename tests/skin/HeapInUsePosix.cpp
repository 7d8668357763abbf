#include <malloc.h>

#include "HeapInUse.h"

// Blocks the main arena counts as used.
std::size_t HeapInUse() { return mallinfo2().uordblks; }
