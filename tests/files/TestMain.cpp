// The suite runs inside a core application, as the program's services do,
// with the codecs given the platform's services as InitialiseRuntime gives
// them (the converter reads TIFFs through its loader).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "runtime/ImagingServices.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  qv::ConnectImagingToPlatform();
  return RUN_ALL_TESTS();
}
