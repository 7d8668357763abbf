#pragma once
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

// The length (1 to 4) of the well-formed UTF-8 sequence `text` starts with;
// 0 when it starts with none (or is empty).
inline std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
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
  return size;
}

// True when the bytes are well-formed UTF-8 (an empty text is).
inline bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t size = Utf8SequenceLength(text);
    if (size == 0) return false;
    text.remove_prefix(size);
  }
  return true;
}

}  // namespace qv
