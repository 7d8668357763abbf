/*
 * Checks UTF-8 by walking one sequence at a time: the lead byte sets how many continuation bytes
 * follow and, for some leads, a narrower second-byte range that rejects overlong forms, surrogates
 * and code points above U+10FFFF.
 */
#include "command/batch/Utf8.h"

namespace qv::command::batch {

bool IsUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  auto continuation = [&](const unsigned char* at) { return at < end && (*at & 0xC0) == 0x80; };
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    unsigned min2 = 0x80, max2 = 0xBF;  // the allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) min2 = 0xA0;  // overlong
      if (c == 0xED) max2 = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) min2 = 0x90;  // overlong
      if (c == 0xF4) max2 = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // For example, ED A0 80 fails here because A0 is above 9F.
    if (p + 1 >= end || p[1] < min2 || p[1] > max2) return false;
    for (int i = 2; i <= extra; ++i)
      if (!continuation(p + i)) return false;
    p += extra + 1;
  }
  return true;
}

}  // namespace qv::command::batch
