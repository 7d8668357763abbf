#include "command/batch/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace qv::command::batch {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`; 0 when
// there is none.
std::size_t Utf8Sequence(std::string_view text) {
  const auto lead = std::uint8_t(text[0]);
  std::size_t size = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) size = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) size = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) size = 4, code = lead & 0x07;
  else return 0;
  if (text.size() < size) return 0;
  for (std::size_t i = 1; i < size; ++i) {
    const auto next = std::uint8_t(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool overlong = (size == 3 && code < 0x800) || (size == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls: escaped like the rest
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
