#include <gtest/gtest.h>

#include "command/batch/TerminalText.h"

namespace qv::command::batch {
namespace {

// Nothing echoed from the user's input can move the cursor, clear or
// retitle the terminal, or pass for a line of the command's own.
TEST(TerminalText, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"frames/0001.png", "frames/0001.png"},
      {"你好，世界 é", "你好，世界 é"},
      {"a\nlist.csv:99: everything fine", "a\\x0Alist.csv:99: everything fine"},
      {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"cr\rtab\tdel\x7F", "cr\\x0Dtab\\x09del\\x7F"},
      {"c1\xC2\x9B" "31m", "c1\\xC2\\x9B31m"},  // CSI as UTF-8
      {"raw\x9B", "raw\\x9B"},                  // CSI as a lone byte
      {"cut\xE4\xBD", "cut\\xE4\\xBD"},
      {"back\\x1B", "back\\\\x1B"},             // cannot pass for an escape
      {std::string("nul\0", 4), "nul\\x00"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForTerminal(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace qv::command::batch
