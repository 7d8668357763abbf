#include "runtime/platform/ImagingServices.h"

#include "imaging/SystemServices.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

constexpr imaging::LibraryLoader kPlatformLoader{
    [](const char* name) -> void* { return platform::OpenLibrary(name).value_or(nullptr); },
    [](void* library, const char* entry) { return platform::FindSymbol(library, entry); },
    [](void* library) { platform::CloseLibrary(library); },
};

}  // namespace

void ConnectImagingToPlatform() {
  imaging::SetLargeBlockPreparer(platform::PopulateFreshBlock);
  imaging::SetLibraryLoader(&kPlatformLoader);
}

}  // namespace qv
