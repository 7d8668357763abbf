#include "command/batch/TerminalText.h"

#include <cstdint>
#include <cstdio>

#include "base/Utf8.h"

namespace qv::command::batch {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`; 0 when
// there is none, or when it is a C1 control (C2 80 to C2 9F), escaped like
// the rest.
std::size_t Utf8Sequence(std::string_view text) {
  const std::size_t size = Utf8SequenceLength(text);
  if (size == 2 && std::uint8_t(text[0]) == 0xC2 && std::uint8_t(text[1]) <= 0x9F) return 0;
  return size;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  char hex[5];
  for (const char c : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(std::uint8_t(c)));
    out += hex;
  }
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = std::uint8_t(text[0]);
    std::size_t size = Utf8Sequence(text);
    if (c == '\\') {
      out += "\\\\";
    } else if (size == 0 || c < 0x20 || c == 0x7F) {
      size = size == 0 ? 1 : size;
      // A C1 control is two bytes in UTF-8; both are shown.
      if (c == 0xC2 && text.size() > 1 && std::uint8_t(text[1]) >= 0x80 &&
          std::uint8_t(text[1]) <= 0x9F)
        size = 2;
      AppendEscaped(out, text.substr(0, size));
    } else {
      out.append(text.substr(0, size));
    }
    text.remove_prefix(size);
  }
  return out;
}

}  // namespace qv::command::batch
