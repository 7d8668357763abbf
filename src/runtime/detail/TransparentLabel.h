#pragma once
// A label that paints only its text: no background, one line centred
// vertically, the ampersand as prefix character, clipped to its rectangle.
// It takes no focus and no input.
#include <QWidget>
#include <vector>

#include "runtime/WindowLayout.h"

namespace qv::detail {

// From now on a caption's change is not drawn at once: for compositions
// made without a screen, whose windows are only ever drawn into a snapshot,
// which draws every label afresh.
void DrawCaptionsOnlyWhenAsked();
// False once DrawCaptionsOnlyWhenAsked has been called.
bool CaptionsRedrawnAtOnce();

class TransparentLabel : public QWidget {
  Q_OBJECT

 public:
  TransparentLabel(const ControlLayout& layout, QWidget* parent);

  const QString& Text() const { return text_; }
  // Stores the text and tells screen readers; the caller decides how it is
  // redrawn.
  void StoreText(const QString& text);

  // The text as read out: one line, prefix characters resolved.
  QString PlainText() const { return PlainText(text_); }
  static QString PlainText(const QString& text);
  // Where a character of PlainText() is drawn on one line; null past the end.
  QRect CharacterRect(int offset) const;

  // The text as drawn on one line: line breaks become spaces.
  static QString SingleLine(QString text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Mnemonic {
    QString text;                 // with the prefix characters resolved
    std::vector<int> underlined;  // indices into text
  };
  static Mnemonic StripMnemonics(const QString& text);
  QRect LineRect() const;

  QString text_;
  QColor colour_;
  int flags_ = 0;
};

}  // namespace qv::detail
