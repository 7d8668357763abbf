#pragma once
// Marks an entry of a test library as exported, under its C name.
#ifdef _WIN32
#define QV_TEST_LIBRARY_ENTRY extern "C" __declspec(dllexport)
#else
#define QV_TEST_LIBRARY_ENTRY extern "C" __attribute__((visibility("default")))
#endif
