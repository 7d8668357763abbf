// The Quorvane executable: checks for a display, then runs the program.
#include <QApplication>
#include <algorithm>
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
#ifdef _WIN32
  return true;  // a Windows session always has its desktop
#endif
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

// True for a scale factor the windows can be drawn at: a number from 0.25
// to 16. Qt itself ignores some unusable ones (0, -1, "nan") but takes
// others ("inf", "1e9", "0.0001") and then never shows a window, or builds
// windows of gigabytes.
bool UsableScaleFactor(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double factor = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(factor) && factor >= 0.25 && factor <= 16;
}

// QT_SCREEN_SCALE_FACTORS holds a factor a screen, "1.5;2" or
// "HDMI-1=1.5;DP-1=2"; empty entries are skipped as Qt skips them.
bool UsableScreenScaleFactors(const std::string& list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    std::string entry = list.substr(start, end - start);
    if (const auto named = entry.find('='); named != std::string::npos) entry.erase(0, named + 1);
    if (end > start && !UsableScaleFactor(entry)) return false;
    start = end + 1;
  }
  return true;
}

// The variable's value as it may be echoed: a scale is plain ASCII, so every
// other byte, and the backslash, is shown as \xNN.
std::string ShownValue(const std::string& value) {
  std::string shown;
  for (const unsigned char c : value) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    shown += c >= 0x20 && c < 0x7f && c != '\\' ? std::string(1, char(c)) : escaped;
  }
  return shown;
}

// A display scale factor that is no usable number would make the windows
// impossibly large or small, or keep them from showing: the program starts
// at scale 1 and says why.
void DropUnusableScaleFactors() {
  const struct {
    const char* name;
    bool (*usable)(const std::string&);
    const char* expected;
  } variables[] = {
      {"QT_SCALE_FACTOR", UsableScaleFactor, "a number from 0.25 to 16"},
      {"QT_SCREEN_SCALE_FACTORS", UsableScreenScaleFactors,
       "numbers from 0.25 to 16, one a screen, separated by \";\""},
  };
  for (const auto& variable : variables) {
    const char* value = std::getenv(variable.name);
    if (value == nullptr || *value == '\0' || variable.usable(value)) continue;
    std::fprintf(stderr, "Quorvane: %s=\"%s\" is no usable scale (%s); starting at scale 1.\n",
                 variable.name, ShownValue(value).c_str(), variable.expected);
    qunsetenv(variable.name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  DropUnusableScaleFactors();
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
