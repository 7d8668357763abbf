#include "runtime/detail/TextBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qv::detail {
namespace {

// One iterator of each kind for the process: making one loads its rules.
icu::BreakIterator* Iterator(QAccessible::TextBoundaryType boundary) {
  static std::unique_ptr<icu::BreakIterator> characters, words, sentences;
  std::unique_ptr<icu::BreakIterator>& slot = boundary == QAccessible::WordBoundary ? words
                                              : boundary == QAccessible::SentenceBoundary
                                                  ? sentences
                                                  : characters;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale& root = icu::Locale::getRoot();
    slot.reset(boundary == QAccessible::WordBoundary
                   ? icu::BreakIterator::createWordInstance(root, status)
               : boundary == QAccessible::SentenceBoundary
                   ? icu::BreakIterator::createSentenceInstance(root, status)
                   : icu::BreakIterator::createCharacterInstance(root, status));
    if (U_FAILURE(status)) slot.reset();
  }
  return slot.get();
}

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
  icu::BreakIterator* iterator = Iterator(boundary);
  if (!iterator) {
    for (int i = 1; i < size; ++i) starts.push_back(i);
    return starts;
  }
  const icu::UnicodeString unicode(false, reinterpret_cast<const char16_t*>(text.utf16()), size);
  iterator->setText(unicode);
  // A word starts where a segment the rules count as a word begins; spaces
  // and punctuation join the word before them.
  const bool words = boundary == QAccessible::WordBoundary;
  bool sawWord = false;
  for (int previous = iterator->first(), next = iterator->next(); next != icu::BreakIterator::DONE;
       previous = next, next = iterator->next()) {
    const bool isWord = iterator->getRuleStatus() != UBRK_WORD_NONE;
    if (previous > 0 && (!words || (isWord && sawWord))) starts.push_back(previous);
    sawWord = sawWord || isWord;
  }
  // The iterator keeps no pointer into a text that goes with this call.
  iterator->setText(icu::UnicodeString());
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
