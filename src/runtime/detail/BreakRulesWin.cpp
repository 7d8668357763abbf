// The toolkit's Unicode break rules (UAX #29), for the Windows build, which
// carries no ICU: the same pieces as ICU's except that Chinese and Japanese
// words, found by no dictionary here, are one character each.
#include <QTextBoundaryFinder>

#include "runtime/detail/BreakRules.h"

namespace qv::detail {

std::optional<std::vector<int>> BreakRuleStarts(const QString& text,
                                                QAccessible::TextBoundaryType boundary) {
  const QTextBoundaryFinder::BoundaryType type =
      boundary == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
      : boundary == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                  : QTextBoundaryFinder::Grapheme;
  QTextBoundaryFinder finder(type, text);
  if (!finder.isValid()) return std::nullopt;
  std::vector<int> starts{0};
  const bool words = boundary == QAccessible::WordBoundary;
  bool sawWord = finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem;  // at 0
  // Each step goes forward at least one unit, so this ends on any text.
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
       at = finder.toNextBoundary()) {
    if (!words) {
      starts.push_back(int(at));
      continue;
    }
    // A word starts where the rules begin a word item; what lies between
    // words (spaces, punctuation) stays with the word before it.
    const bool startsWord = finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
    if (startsWord && sawWord) starts.push_back(int(at));
    sawWord = sawWord || startsWord;
  }
  return starts;
}

}  // namespace qv::detail
