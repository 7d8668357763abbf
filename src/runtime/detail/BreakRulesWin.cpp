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
  // A word starts where the rules begin a word item, or, since the
  // toolkit's rules begin none at an ideograph, at a boundary before any
  // letter or digit; what lies between words (spaces, punctuation) stays
  // with the word before it.
  const auto startsWord = [&](qsizetype at) {
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return true;
    const char32_t c = QStringView(text).mid(at, 2).toUcs4().value(0);
    return QChar::isLetterOrNumber(c);
  };
  bool sawWord = !text.isEmpty() && startsWord(0);
  // Each step goes forward at least one unit, so this ends on any text.
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
       at = finder.toNextBoundary()) {
    if (!words) {
      starts.push_back(int(at));
      continue;
    }
    const bool isWord = startsWord(at);
    if (isWord && sawWord) starts.push_back(int(at));
    sawWord = sawWord || isWord;
  }
  return starts;
}

}  // namespace qv::detail
