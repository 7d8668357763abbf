#pragma once
// The runtime set up to compose without a screen, for a command: the windows
// are built and drawn on Qt's offscreen platform whatever display the
// environment names, so no display is needed and none is used.
#include <memory>

class QApplication;

namespace qv {

// One per process. Sets up what a composition needs as the program does (the
// default GUI font, the codecs' services, file size limits survived) and
// nothing a user would see or feel: no icon, no key handling, no
// accessibility, no caption repainted on a screen nobody sees (a changed
// caption is drawn by the next snapshot), and the current directory is left
// as it is. Destroying it
// ends the runtime.
class ScreenlessRuntime {
 public:
  // Only argv[0] is passed on: the command's own arguments are never taken
  // for the toolkit's options.
  ScreenlessRuntime(int& argc, char** argv);
  ~ScreenlessRuntime();
  ScreenlessRuntime(const ScreenlessRuntime&) = delete;
  ScreenlessRuntime& operator=(const ScreenlessRuntime&) = delete;

 private:
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> application_;
};

}  // namespace qv
