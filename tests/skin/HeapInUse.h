#pragma once
// The bytes of the C heap in use now, as the system's allocator counts them;
// 0 where it keeps no such count.
#include <cstddef>

std::size_t HeapInUse();
