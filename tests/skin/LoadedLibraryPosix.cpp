#include <dlfcn.h>

#include "LoadedLibrary.h"

namespace qv::skintest {

bool IsLoaded(const std::string& path) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

// The address stays good after dlclose: the library was loaded before and
// stays loaded.
void* SymbolOfLoaded(const std::string& path, const char* symbol) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* address = ::dlsym(handle, symbol);
  ::dlclose(handle);
  return address;
}

}  // namespace qv::skintest
