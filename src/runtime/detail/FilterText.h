#pragma once
// A common dialog component's filter ("描述|*.jpg;*.jpeg|All|*.*") in the
// toolkit's own name filter syntax.
#include <string>
#include <string_view>

namespace qv::detail {

// Each description and its ";"-separated patterns become "description
// (pattern pattern)", entries joined by ";;". Trailing white space is ignored
// and the list ends at the first empty part, so a description without
// patterns is dropped. Empty when no entry is left.
std::string QtNameFilter(std::string_view filter);

}  // namespace qv::detail
