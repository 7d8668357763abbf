#pragma once
#include <string_view>

namespace qv::command::batch {

// True when the bytes are well-formed UTF-8: shortest forms only, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);

}  // namespace qv::command::batch
