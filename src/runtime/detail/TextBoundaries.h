#pragma once
// The pieces of a control's text a screen reader asks for by offset: the
// character, word, sentence, line or paragraph before, at or after an offset.
// The runtime's text interfaces answer these themselves, with the Unicode
// break rules (ICU's, the same the toolkit is built on), so that every call
// returns at once on any text.
#include <QAccessible>
#include <QString>

namespace qv::detail {

enum class TextPiece { Before, At, After };

// The piece of `text` relative to `offset` (in UTF-16 units, as the text
// interface counts). A character is a grapheme cluster; a word runs from
// the start of one word to the start of the next (the spaces and marks
// after it included), words in Chinese or Japanese found by the dictionary;
// lines and paragraphs end after a line break. At the end of the text the
// last piece is the one at it (but no character is); an offset outside the
// text, or a piece that does not exist, gives an empty text with both
// offsets at the nearest end of the text.
QString TextPieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                    TextPiece which, int* startOffset, int* endOffset);

// A text interface that finds the pieces of its text with TextPieceAt
// instead of the toolkit's own search, which never returns on some texts
// (word pieces of Chinese text among them).
class TextInterfaceWithOwnPieces : public QAccessibleTextInterface {
 public:
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return TextPieceAt(text(0, characterCount()), offset, boundary, TextPiece::Before, startOffset,
                       endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return TextPieceAt(text(0, characterCount()), offset, boundary, TextPiece::At, startOffset,
                       endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return TextPieceAt(text(0, characterCount()), offset, boundary, TextPiece::After, startOffset,
                       endOffset);
  }
};

}  // namespace qv::detail
