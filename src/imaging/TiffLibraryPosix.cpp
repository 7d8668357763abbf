// Loading libtiff with the POSIX dynamic loader: the one place where the
// codecs depend on the platform.
#include <dlfcn.h>

#include "imaging/TiffLibrary.h"

namespace qv::imaging {
namespace {

// Casts dlsym's untyped address to the field's own function-pointer type; a null result means the
// entry is missing.
template <typename Entry>
bool Find(void* handle, const char* name, Entry& entry) {
  entry = reinterpret_cast<Entry>(dlsym(handle, name));
  return entry != nullptr;
}

}  // namespace

std::optional<TiffLibrary> LoadTiffLibrary(const char* name) {
  // RTLD_NOW resolves every symbol at open, so a libtiff with unmet dependencies fails here rather
  // than at a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  TiffLibrary tiff{};
  const bool found =
      Find(handle, "TIFFOpenOptionsAlloc", tiff.openOptionsAlloc) &&
      Find(handle, "TIFFOpenOptionsFree", tiff.openOptionsFree) &&
      Find(handle, "TIFFOpenOptionsSetErrorHandlerExtR", tiff.setErrorHandler) &&
      Find(handle, "TIFFOpenOptionsSetWarningHandlerExtR", tiff.setWarningHandler) &&
      Find(handle, "TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.setMaxSingleMemAlloc) &&
      Find(handle, "TIFFClientOpenExt", tiff.clientOpenExt) &&
      Find(handle, "TIFFClose", tiff.close) && Find(handle, "TIFFGetField", tiff.getField) &&
      Find(handle, "TIFFIsTiled", tiff.isTiled) &&
      Find(handle, "TIFFNumberOfStrips", tiff.numberOfStrips) &&
      Find(handle, "TIFFNumberOfTiles", tiff.numberOfTiles) &&
      Find(handle, "TIFFGetStrileOffset", tiff.strileOffset) &&
      Find(handle, "TIFFGetStrileByteCount", tiff.strileByteCount) &&
      Find(handle, "TIFFRGBAImageOK", tiff.rgbaImageOk) &&
      Find(handle, "TIFFReadRGBAImageOriented", tiff.readRgbaImageOriented);
  if (!found) {
    // A library lacking any entry is closed; one with all entries stays open, its handle not kept.
    dlclose(handle);
    return std::nullopt;
  }
  return tiff;
}

const TiffLibrary* OpenTiffLibrary() {
  // Loaded once, thread-safely, on the first call; a failure is kept too, so later calls never
  // retry.
  static const std::optional<TiffLibrary> library = LoadTiffLibrary(QV_TIFF_LIBRARY);
  return library ? &*library : nullptr;
}

}  // namespace qv::imaging
