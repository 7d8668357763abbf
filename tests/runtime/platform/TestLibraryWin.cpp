// A DLL of one entry, loaded from its image by the OS layer's tests.
extern "C" __declspec(dllexport) int QvTestAnswer() { return 42; }
