// The Quorvane executable: checks for a display, then runs the program.
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#if QV_WARM_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "app/StartProgram.h"
#include "runtime/StartupTuning.h"
#include "runtime/Windows.h"

namespace {

bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// Fontconfig reads its whole configuration and its caches before the first
// font can be matched, before the first control can be built. It is
// thread-safe, so this does it while QApplication
// connects to the display; the destructor waits for it.
class FontconfigWarmUp {
 public:
  FontconfigWarmUp() {
#if QV_WARM_FONTCONFIG
    thread_ = std::thread([] { FcInit(); });
#endif
  }
  ~FontconfigWarmUp() { Finish(); }
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The names by which docks and compositors find the program's desktop entry,
// show its icon and group its two windows: the desktop file name (the Wayland
// app id) and the X11 window class "quorvane", "Quorvane", whatever the
// executable is called. Qt takes the class's first part from "-name", which
// is put into the arguments here, and its second from the application name.
struct DesktopIdentity {
  DesktopIdentity(int argcIn, char** argvIn) {
    QGuiApplication::setApplicationName(QStringLiteral("Quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QV_APP_ID));
    argv.push_back(argcIn > 0 && argvIn[0] ? argvIn[0] : instanceName);
    argv.push_back(nameOption);
    argv.push_back(instanceName);
    for (int i = 1; i < argcIn; ++i) argv.push_back(argvIn[i]);
    argc = int(argv.size());
    argv.push_back(nullptr);
  }
  char nameOption[6] = "-name";
  char instanceName[9] = "quorvane";
  std::vector<char*> argv;
  int argc = 0;  // Qt keeps a reference to it and removes the options it reads
};

}  // namespace

// A display scale factor that is no positive number (0, -1, nan) would make
// the windows impossibly large or small: the program starts at scale 1 and
// says why.
void DropUnusableScaleFactor() {
  const char* value = std::getenv("QT_SCALE_FACTOR");
  if (value == nullptr || *value == '\0') return;
  char* end = nullptr;
  const double factor = std::strtod(value, &end);
  if (*end == '\0' && std::isfinite(factor) && factor >= 0.25 && factor <= 16) return;
  std::fprintf(stderr,
               "Quorvane: QT_SCALE_FACTOR=\"%s\" is no usable scale (a number from 0.25 to 16); "
               "starting at scale 1.\n",
               value);
  ::unsetenv("QT_SCALE_FACTOR");
}

int main(int argc, char** argv) {
  DropUnusableScaleFactor();
  if (!DisplayAvailable()) {
    const std::string self = argc > 0 && argv[0] ? argv[0] : "quorvane";
    std::fprintf(stderr,
                 "Quorvane needs a graphical display, and none was found (DISPLAY and "
                 "WAYLAND_DISPLAY are not set).\n"
                 "Run it under a desktop session, or for example: xvfb-run -a %s\n",
                 self.c_str());
    return 1;
  }
  int result = 0;
  {
    // Start-up work overlapped with what would otherwise wait for it
    // (bench/startup measures the whole): fontconfig's set-up with connecting
    // to the display, the accessibility bridge before the windows, the skin's
    // decoding with building them.
    FontconfigWarmUp fontconfig;
    DesktopIdentity identity(argc, argv);
    QApplication app(identity.argc, identity.argv.data());
    fontconfig.Finish();
    qv::ConnectAccessibilityEarly();
    qv::PreloadStageSkin();
    result = qv::StartProgram();
  }
  qv::ShutdownRuntime();
  return result;
}
