// The pieces of text the runtime's text interfaces give a screen reader:
// what the Unicode rules make of Chinese, mixed, emoji and empty text, and
// a sound answer at every offset, the ends and beyond included.
#include <gtest/gtest.h>

#include <QString>

#include "runtime/detail/TextBoundaries.h"

namespace qv::detail {
namespace {

struct Piece {
  QString text;
  int start;
  int end;
  bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* out) {
  *out << '"' << p.text.toStdString() << "\" [" << p.start << ", " << p.end << ")";
}

Piece PieceOf(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
              TextPiece which) {
  Piece p{{}, -9, -9};
  p.text = TextPieceAt(text, offset, boundary, which, &p.start, &p.end);
  return p;
}

TEST(TextBoundaries, FollowTheUnicodeRulesOnChineseMixedAndEmojiText) {
  using enum TextPiece;
  const QString chinese = QStringLiteral("你好世界，今天天气很好。");
  const QString mixed = QStringLiteral("Hello 世界 ok");
  const QString emoji = QStringLiteral("a👍🏽b");  // the thumb and its skin tone: one character
  const QString sentences = QStringLiteral("第一句。第二句！");
  const QString lines = QStringLiteral("上\n下");
  struct Case {
    const QString& text;
    int offset;
    QAccessible::TextBoundaryType boundary;
    TextPiece which;
    Piece expected;
  };
  const Case cases[] = {
#ifdef _WIN32
      // The Windows build's rules have no dictionary: a Chinese word is a character.
      {chinese, 0, QAccessible::WordBoundary, At, {"你", 0, 1}},
      {chinese, 2, QAccessible::WordBoundary, At, {"世", 2, 3}},
      {chinese, 0, QAccessible::WordBoundary, After, {"好", 1, 2}},
      {chinese, 12, QAccessible::WordBoundary, At, {"好。", 10, 12}},
      {mixed, 7, QAccessible::WordBoundary, At, {"界 ", 7, 9}},
      {mixed, 9, QAccessible::WordBoundary, Before, {"界 ", 7, 9}},
#else
      // Words of Chinese text come from the dictionary, not one per character.
      {chinese, 0, QAccessible::WordBoundary, At, {"你好", 0, 2}},
      {chinese, 2, QAccessible::WordBoundary, At, {"世界，", 2, 5}},
      {chinese, 0, QAccessible::WordBoundary, After, {"世界，", 2, 5}},
      {chinese, 12, QAccessible::WordBoundary, At, {"很好。", 9, 12}},
      {mixed, 7, QAccessible::WordBoundary, At, {"世界 ", 6, 9}},
      {mixed, 9, QAccessible::WordBoundary, Before, {"世界 ", 6, 9}},
#endif
      {chinese, 0, QAccessible::WordBoundary, Before, {"", 0, 0}},
      {chinese, 0, QAccessible::CharBoundary, At, {"你", 0, 1}},
      {chinese, 12, QAccessible::CharBoundary, At, {"", 12, 12}},
      {chinese, 12, QAccessible::CharBoundary, Before, {"。", 11, 12}},
      {chinese, 13, QAccessible::WordBoundary, At, {"", 12, 12}},
      {chinese, -1, QAccessible::CharBoundary, At, {"", 0, 0}},
      {mixed, 0, QAccessible::WordBoundary, At, {"Hello ", 0, 6}},
      {emoji, 2, QAccessible::CharBoundary, At, {"👍🏽", 1, 5}},
      {emoji, 1, QAccessible::CharBoundary, After, {"b", 5, 6}},
      {sentences, 0, QAccessible::SentenceBoundary, At, {"第一句。", 0, 4}},
      {sentences, 0, QAccessible::SentenceBoundary, After, {"第二句！", 4, 8}},
      {lines, 0, QAccessible::LineBoundary, At, {"上\n", 0, 2}},
      {lines, 3, QAccessible::ParagraphBoundary, At, {"下", 2, 3}},
      {lines, 1, QAccessible::NoBoundary, At, {"上\n下", 0, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PieceOf(c.text, c.offset, c.boundary, c.which), c.expected)
        << c.text.toStdString() << " at " << c.offset << " boundary " << int(c.boundary)
        << " piece " << int(c.which);
  }
}

// Before, at and after every offset of every text, for every kind of piece:
// the piece lies inside the text, holds the offset when "at" it, and the
// pieces before and after it are its neighbours.
TEST(TextBoundaries, EveryOffsetHasASoundAnswer) {
  const QString texts[] = {QString(),
                           QStringLiteral("你"),
                           QStringLiteral("你好世界"),
                           QStringLiteral("中文 and English, 混在一起. 再来！"),
                           QStringLiteral("👨‍👩‍👧 家 🇨🇳"),
                           QStringLiteral("  "),
                           QStringLiteral("line\n\nthree")};
  const QAccessible::TextBoundaryType boundaries[] = {
      QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
      QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
  for (const QString& text : texts) {
    const int size = int(text.size());
    for (const auto boundary : boundaries) {
      for (int offset = -2; offset <= size + 2; ++offset) {
        SCOPED_TRACE(text.toStdString() + " boundary " + std::to_string(int(boundary)) +
                     " offset " + std::to_string(offset));
        const Piece at = PieceOf(text, offset, boundary, TextPiece::At);
        const Piece before = PieceOf(text, offset, boundary, TextPiece::Before);
        const Piece after = PieceOf(text, offset, boundary, TextPiece::After);
        for (const Piece& p : {at, before, after}) {
          ASSERT_TRUE(0 <= p.start && p.start <= p.end && p.end <= size);
          EXPECT_EQ(p.text, text.mid(p.start, p.end - p.start));
        }
        if (offset >= 0 && offset < size) {
          EXPECT_TRUE(at.start <= offset && offset < at.end);
          if (!before.text.isEmpty()) {
            EXPECT_EQ(before.end, at.start);
          }
          if (!after.text.isEmpty()) {
            EXPECT_EQ(after.start, at.end);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv::detail
