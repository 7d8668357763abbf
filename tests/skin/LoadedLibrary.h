#pragma once
// Looks into the libraries this process has loaded, without loading any.
#include <string>

namespace qv::skintest {

// True when the library file at `path` is loaded in this process.
bool IsLoaded(const std::string& path);
// The address of `symbol` in the library loaded from `path`; nullptr when
// that file is not loaded or has no such symbol.
void* SymbolOfLoaded(const std::string& path, const char* symbol);

}  // namespace qv::skintest
