// A "|"-separated dialog filter in the toolkit's syntax.
#include "runtime/detail/FilterText.h"

#include <algorithm>

namespace qv::detail {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Cuts the text up to the next "|" off the front of `rest`.
std::string_view NextPart(std::string_view& rest) {
  const std::size_t bar = std::min(rest.find('|'), rest.size());
  const std::string_view part = rest.substr(0, bar);
  rest.remove_prefix(std::min(bar + 1, rest.size()));
  return part;
}

}  // namespace

std::string QtNameFilter(std::string_view filter) {
  std::string_view rest = filter.substr(0, filter.find_last_not_of(kWhiteSpace) + 1);
  std::string text;
  while (!rest.empty()) {
    const std::string_view description = NextPart(rest);
    std::string patterns(NextPart(rest));
    std::replace(patterns.begin(), patterns.end(), ';', ' ');
    if (description.empty() || patterns.find_first_not_of(' ') == std::string::npos) break;
    if (!text.empty()) text += ";;";
    text.append(description).append(" (").append(patterns).append(")");
  }
  return text;
}

}  // namespace qv::detail
