#pragma once
// Gives the codecs what they take from the operating system: the advice that
// maps a large fresh picture buffer in at once, and the loader that opens
// libtiff for the first TIFF. InitialiseRuntime does it; so does anything
// that decodes pictures without the runtime (benchmarks, fuzz targets).
namespace qv {

void ConnectImagingToPlatform();

}  // namespace qv
