#include "runtime/detail/TextBoundaries.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/detail/BreakRules.h"

namespace qv::detail {
namespace {

// Where each piece starts, in order, the first at 0; the text's end closes
// the last. Without the break rules every character is a piece of its own.
std::vector<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
  const int size = int(text.size());
  std::vector<int> starts{0};
  if (boundary == QAccessible::NoBoundary) return starts;
  if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
    for (int i = 0; i + 1 < size; ++i)
      if (text[i] == u'\n') starts.push_back(i + 1);
    return starts;
  }
  if (std::optional<std::vector<int>> byRules = BreakRuleStarts(text, boundary)) return *byRules;
  for (int i = 1; i < size; ++i) starts.push_back(i);
  return starts;
}

}  // namespace

QString TextPieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                    TextPiece which, int* startOffset, int* endOffset) {
  const int size = int(text.size());
  const auto nothing = [&](int at) {
    *startOffset = *endOffset = std::clamp(at, 0, size);
    return QString();
  };
  if (offset < 0 || offset > size || size == 0) return nothing(offset);
  const std::vector<int> starts = PieceStarts(text, boundary);
  // The piece holding the offset; at the end, one past the last, except
  // that the text ends with a last word, sentence or line that is "at" it.
  int index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
  if (offset == size && boundary == QAccessible::CharBoundary) index = int(starts.size());
  if (which == TextPiece::Before) --index;
  if (which == TextPiece::After) ++index;
  if (index < 0) return nothing(0);
  if (index >= int(starts.size())) return nothing(size);
  *startOffset = starts[std::size_t(index)];
  *endOffset = std::size_t(index) + 1 < starts.size() ? starts[std::size_t(index) + 1] : size;
  return text.mid(*startOffset, *endOffset - *startOffset);
}

}  // namespace qv::detail
