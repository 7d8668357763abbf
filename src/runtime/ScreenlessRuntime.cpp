// The runtime without a screen.
#include "runtime/ScreenlessRuntime.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "runtime/RuntimeError.h"
#include "runtime/Windows.h"
#include "runtime/detail/CommonSetUp.h"
#include "runtime/detail/PictureBox.h"
#include "runtime/detail/ScreenlessPlatform.h"
#include "runtime/detail/TransparentLabel.h"

namespace qv {

namespace {

char kFallbackName[] = "quorvane-compose";

constexpr const char* kDisplayScalingVariables[] = {
    "QT_SCALE_FACTOR",         "QT_SCREEN_SCALE_FACTORS",          "QT_ENABLE_HIGHDPI_SCALING",
    "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI",
    "QT_USE_PHYSICAL_DPI",
};

// A command's standard error carries its own errors; the toolkit's notes
// about the offscreen platform (raising windows, session folders) are none.
void KeepOnlyToolkitErrors(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

ScreenlessRuntime::ScreenlessRuntime(int& argc, char** argv) {
  argv_[0] = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : kFallbackName;
  // The offscreen platform draws into memory (Windows': see
  // ScreenlessPlatform.h); chosen here so that a DISPLAY, WAYLAND_DISPLAY or
  // QT_QPA_PLATFORM in the environment is never used.
  qputenv("QT_QPA_PLATFORM", detail::ScreenlessPlatform());
  // A composition is drawn at its own pixels whatever the display's scaling,
  // and a hostile value (0, -1, nan) would break the drawing: none is taken.
  for (const char* scaling : kDisplayScalingVariables) qunsetenv(scaling);
  qInstallMessageHandler(KeepOnlyToolkitErrors);
  // Nobody could answer the fatal error's box on a screen no one sees.
  ReportFatalErrorsOnStandardError();
  application_ = std::make_unique<QApplication>(argc_, argv_);
  detail::SetUpForCompositions();
  detail::HoldAnimationsStill();
  detail::DrawCaptionsOnlyWhenAsked();
}

ScreenlessRuntime::~ScreenlessRuntime() {
  application_.reset();
  ShutdownRuntime();
}

}  // namespace qv
