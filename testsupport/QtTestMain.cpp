// GoogleTest entry for the suites that run in a widget application: on the
// offscreen platform (or the platform named by QV_TEST_PLATFORM), optionally
// at a scale factor (QV_TEST_SCALE_FACTOR), in a font of its own
// (QV_TEST_FONT, 12 pixels), or with the runtime started as the program
// starts it (QV_TEST_INITIALISE_RUNTIME).
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#ifdef QV_TEST_INITIALISE_RUNTIME
#include "runtime/Windows.h"
#endif

int main(int argc, char** argv) {
#ifdef QV_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", QV_TEST_SCALE_FACTOR);
#endif
#ifdef QV_TEST_PLATFORM
  qputenv("QT_QPA_PLATFORM", QV_TEST_PLATFORM);
#else
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
#ifdef QV_TEST_FONT
  QFont font(QStringLiteral(QV_TEST_FONT));
  font.setPixelSize(12);
  QApplication::setFont(font);
#endif
#ifdef QV_TEST_INITIALISE_RUNTIME
  qv::InitialiseRuntime();
#endif
  return RUN_ALL_TESTS();
}
