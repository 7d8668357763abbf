#pragma once
// One composition made without a screen: the program's own windows, built
// offscreen, given the lines and the picture, and their picture area saved.
// A process makes as many as it likes through one session.
#include <array>
#include <memory>
#include <string>

#include "base/ByteBuffer.h"
#include "command/CommandError.h"

namespace qv::command {

struct CompositionRequest {
  std::array<std::string, 3> lines;  // UTF-8, as typed into the three edit boxes
  std::string picturePath;           // host path of the picture file; empty: the built-in picture
};

// Host paths; empty: not written; "-": standard output.
struct CompositionOutputs {
  std::string bmpPath, jpegPath, pngPath;
  // False: a symbolic link the user names is written through, as a shell's
  // ">" does. True (a batch's folder, which others may write into): whatever
  // stands at an output's name is replaced by the new file, never opened.
  bool replaceEntries = false;
};

// One per process: the runtime set up without a screen, the two windows
// built from their layouts and the stage's skin applied from memory. No
// program event is bound and nothing is installed: nothing is written but
// the outputs asked for.
class CompositionSession {
 public:
  explicit CompositionSession(int& argc, char** argv);
  ~CompositionSession();
  CompositionSession(const CompositionSession&) = delete;
  CompositionSession& operator=(const CompositionSession&) = delete;

  // Types the lines, applies them, shows the picture and writes the outputs:
  // the BMP and JPEG the program's save writes for the same lines and
  // picture. A picture the program would show empty is an error, and so is
  // every output not written completely (an output already written stays).
  CommandResult<> Compose(const CompositionRequest& request, const CompositionOutputs& outputs);
  // The composition alone: the snapshot the outputs are made of (the picture
  // area as the save's 24-bit BMP file image), written nowhere.
  CommandResult<ByteBuffer> Snapshot(const CompositionRequest& request);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qv::command
