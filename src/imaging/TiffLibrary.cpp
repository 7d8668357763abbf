// Filling libtiff's table through the library loader the program gave the
// codecs.
#include "imaging/TiffLibrary.h"

namespace qv::imaging {
namespace {

// Pairs a loader with the handle it opened, so every lookup asks that same loader.
struct OpenedLibrary {
  const LibraryLoader& loader;
  void* library;
};

template <typename Entry>
bool Find(const OpenedLibrary& handle, const char* name, Entry& entry) {
  // Casts each untyped address to the field's own function-pointer type, which the table takes
  // from tiffio.h.
  entry = reinterpret_cast<Entry>(handle.loader.find(handle.library, name));
  return entry != nullptr;
}

}  // namespace

std::optional<TiffLibrary> LoadTiffLibrary(const LibraryLoader& loader, const char* name) {
  const OpenedLibrary handle{loader, loader.open(name)};
  if (handle.library == nullptr) return std::nullopt;
  TiffLibrary tiff{};
  // Stops at the first entry the library lacks; one missing entry fails the whole load.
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
    // Only a library lacking an entry is closed here; a complete one is never closed, as the
    // table's pointers must stay valid.
    loader.close(handle.library);
    return std::nullopt;
  }
  return tiff;
}

const TiffLibrary* OpenTiffLibrary() {
  const LibraryLoader* loader = CurrentLibraryLoader();
  // Without a loader the static below is not yet initialised, so a call after SetLibraryLoader can
  // still load libtiff.
  if (loader == nullptr) return nullptr;
  // Initialised once, thread-safely, by the first call that has a loader; that outcome, failure
  // included, is kept even if the loader changes later.
  static const std::optional<TiffLibrary> library = LoadTiffLibrary(*loader, QV_TIFF_LIBRARY);
  return library ? &*library : nullptr;
}

}  // namespace qv::imaging
