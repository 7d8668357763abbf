/*
 * Finds where each character, word or sentence starts, using ICU's root-locale break iterators,
 * which are made once per kind and reused on every call. The text's UTF-16 is read in place, so
 * the offsets match QString indices. Word pieces that hold no word join the word before them.
 */
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

#include "runtime/detail/BreakRules.h"

namespace qv::detail {
namespace {

// One iterator of each kind for the process: making one loads its rules.
icu::BreakIterator* Iterator(QAccessible::TextBoundaryType boundary) {
  // Each slot is filled on first use. A failed creation leaves the slot empty, so a later call
  // tries again.
  static std::unique_ptr<icu::BreakIterator> characters, words, sentences;
  // Any boundary other than word or sentence gets the character rules.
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

}  // namespace

std::optional<std::vector<int>> BreakRuleStarts(const QString& text,
                                                QAccessible::TextBoundaryType boundary) {
  icu::BreakIterator* iterator = Iterator(boundary);
  if (!iterator) return std::nullopt;
  std::vector<int> starts{0};
  const icu::UnicodeString unicode(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                   int(text.size()));
  iterator->setText(unicode);
  const bool words = boundary == QAccessible::WordBoundary;
  bool sawWord = false;
  for (int previous = iterator->first(), next = iterator->next(); next != icu::BreakIterator::DONE;
       previous = next, next = iterator->next()) {
    const bool isWord = iterator->getRuleStatus() != UBRK_WORD_NONE;
    // The rule status describes the piece [previous, next), and a word start is kept only once an
    // earlier word exists. For "Hi, you" the word boundaries are 0, 2, 3, 4 and 7, the pieces are
    // word, none, none and word, and the starts are {0, 4}.
    if (previous > 0 && (!words || (isWord && sawWord))) starts.push_back(previous);
    sawWord = sawWord || isWord;
  }
  // The iterator keeps no pointer into a text that goes with this call.
  iterator->setText(icu::UnicodeString());
  return starts;
}

}  // namespace qv::detail
