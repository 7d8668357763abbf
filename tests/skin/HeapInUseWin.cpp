#include "HeapInUse.h"

// The C run-time's heap keeps no running count; the cases that need one
// are Linux's.
std::size_t HeapInUse() { return 0; }
