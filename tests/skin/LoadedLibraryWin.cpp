#include <windows.h>

#include <filesystem>

#include "HostFileNames.h"
#include "LoadedLibrary.h"

namespace qv::skintest {
namespace {

// The module loaded from the file, matched by its full path: modules of
// the same name loaded from other folders are others.
HMODULE ModuleOf(const std::string& path) {
  const std::wstring full =
      std::filesystem::absolute(test::FsPath(path)).make_preferred().wstring();
  return ::GetModuleHandleW(full.c_str());
}

}  // namespace

bool IsLoaded(const std::string& path) { return ModuleOf(path) != nullptr; }

void* SymbolOfLoaded(const std::string& path, const char* symbol) {
  HMODULE module = ModuleOf(path);
  return module != nullptr ? reinterpret_cast<void*>(::GetProcAddress(module, symbol)) : nullptr;
}

}  // namespace qv::skintest
