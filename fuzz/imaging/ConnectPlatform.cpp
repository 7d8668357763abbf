// Gives the codecs the platform's services before the first input, as the
// program does at start-up, so TIFF inputs reach libtiff. libFuzzer calls
// this itself; the replay calls it first.
#include "runtime/platform/ImagingServices.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::ConnectImagingToPlatform();
  return 0;
}
