#pragma once
// Checks on the texts the runtime takes, which are UTF-8.
#include <string_view>

namespace qv {

// True when the bytes are well-formed UTF-8 (an empty text is).
bool IsValidUtf8(std::string_view text);

}  // namespace qv
