// Initialising the runtime gives the codecs the platform's services: libtiff
// opens for the first TIFF, and fresh picture buffers are populated at once.
#include <gtest/gtest.h>

#include "imaging/SystemServices.h"
#include "imaging/TiffLibrary.h"
#include "runtime/Windows.h"
#include "runtime/platform/Platform.h"

namespace qv {
namespace {

TEST(ImagingServices, InitialiseRuntimeConnectsTheCodecsToThePlatform) {
  imaging::SetLibraryLoader(nullptr);
  imaging::SetLargeBlockPreparer(nullptr);
  ASSERT_EQ(imaging::OpenTiffLibrary(), nullptr);
  InitialiseRuntime();
  EXPECT_NE(imaging::OpenTiffLibrary(), nullptr);
  EXPECT_EQ(imaging::CurrentLargeBlockPreparer(), &platform::PopulateFreshBlock);
}

}  // namespace
}  // namespace qv
