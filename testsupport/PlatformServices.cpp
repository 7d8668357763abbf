// The codecs run here as in the program, with the platform's services
// connected before the first test: TIFFs reach libtiff through its loader.
#include <gtest/gtest.h>

#include "runtime/platform/ImagingServices.h"

namespace {

class PlatformServices : public ::testing::Environment {
 public:
  void SetUp() override { qv::ConnectImagingToPlatform(); }
};

[[maybe_unused]] const ::testing::Environment* const kPlatformServices =
    ::testing::AddGlobalTestEnvironment(new PlatformServices);

}  // namespace
