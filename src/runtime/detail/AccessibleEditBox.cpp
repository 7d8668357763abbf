/*
 * Presents a QLineEdit to screen readers as editable text. Reads, selections and the caret pass
 * straight through to the line edit. Every edit goes through replaceText, so it lands in the box's
 * text just as typing would. The name falls back to the label that LabelNaming pairs with the box.
 * Character rectangles are measured from the style's contents rectangle and the font, and hit
 * testing walks those rectangles one by one.
 */
#include "runtime/detail/AccessibleEditBox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "runtime/detail/AccessibleControls.h"
#include "runtime/detail/TransparentLabel.h"

namespace qv::detail {

AccessibleEditBox::AccessibleEditBox(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The constructor stores the line edit as the widget, so this cast holds for every interface built
// here.
QLineEdit* AccessibleEditBox::Edit() const { return static_cast<QLineEdit*>(widget()); }

// Text and editable-text requests are answered by this object itself, since both interfaces are
// its bases; every other kind goes to the widget's default.
void* AccessibleEditBox::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString AccessibleEditBox::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Edit()->text();
  // A name set on the widget wins. Only without one does the paired label supply it, and
  // LabelNaming pairs only EditBox instances, so a toolkit line edit falls through to the default.
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
    if (const TransparentLabel* label = LabelNaming(widget())) return label->PlainText();
  }
  return QAccessibleWidget::text(t);
}

void AccessibleEditBox::setText(QAccessible::Text t, const QString& text) {
  // Setting the value replaces the whole text, from 0 to characterCount, and leaves the caret at
  // its end.
  if (t == QAccessible::Value) {
    replaceText(0, characterCount(), text);
    return;
  }
  QAccessibleWidget::setText(t, text);
}

QAccessible::State AccessibleEditBox::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  // Editable and text-selectable are added on top of the widget's base state.
  s.editable = true;
  s.selectableText = true;
  return s;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> AccessibleEditBox::relations(
    QAccessible::Relation match) const {
  auto rels = QAccessibleWidget::relations(match);
  // Adds the paired label as a Label relation beside those the base reports; nothing is added when
  // no label pairs with the box or the label has no interface.
  if (match & QAccessible::Label) {
    if (TransparentLabel* label = LabelNaming(widget()))
      if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label))
        rels.append({iface, QAccessible::Label});
  }
  return rels;
}

// A line edit holds at most one selection, index 0; any other index, or no selected text, gives
// the empty range 0..0.
void AccessibleEditBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
  *startOffset = Edit()->selectionStart();
  *endOffset = Edit()->selectionEnd();
}

int AccessibleEditBox::selectionCount() const { return Edit()->hasSelectedText() ? 1 : 0; }

// Adding a selection replaces the one already there, since only one can exist.
void AccessibleEditBox::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void AccessibleEditBox::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Edit()->deselect();
}

void AccessibleEditBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
  // The end offset becomes a length: 2..5 selects 3 characters.
  if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleEditBox::cursorPosition() const { return Edit()->cursorPosition(); }

void AccessibleEditBox::setCursorPosition(int position) { Edit()->setCursorPosition(position); }

// A reversed range gives empty text; mid clips a range past the end, so 3..99 on "hello" gives
// "lo".
QString AccessibleEditBox::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return QString();
  return Edit()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleEditBox::characterCount() const { return int(Edit()->text().size()); }

// One character's rectangle in widget coordinates, or a null rectangle for an offset outside the
// text.
QRect AccessibleEditBox::LocalCharacterRect(int offset) const {
  const QString shown = Edit()->text();
  if (offset < 0 || offset >= shown.size()) return QRect();
  QStyleOptionFrame option;
  option.initFrom(Edit());
  option.rect = Edit()->rect();
  const QRect contents = Edit()
                             ->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, Edit())
                             .marginsRemoved(Edit()->textMargins());
  // Characters are placed from the left edge of the contents; a box whose
  // text is wider than itself scrolls, which this does not follow.
  const QFontMetrics metrics(Edit()->font());
  // The left edge is the advance of the text before the character and the right edge that of the
  // text through it, so in "ab" offset 1 spans from the width of "a" to the width of "ab".
  const int x0 = contents.left() + metrics.horizontalAdvance(shown.left(offset));
  const int x1 = contents.left() + metrics.horizontalAdvance(shown.left(offset + 1));
  // Centred vertically: a 20-pixel contents area with a 14-pixel font line gives a top of
  // contents.top() + 3.
  const int top = contents.top() + (contents.height() - metrics.height()) / 2;
  // The width is at least 1, so a zero-advance character still gets a non-null rectangle.
  return QRect(x0, top, std::max(1, x1 - x0), metrics.height());
}

QRect AccessibleEditBox::characterRect(int offset) const {
  const QRect local = LocalCharacterRect(offset);
  // Mapped to screen coordinates; a null local rectangle stays null.
  return local.isNull() ? QRect() : QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleEditBox::offsetAtPoint(const QPoint& point) const {
  const QPoint local = widget()->mapFromGlobal(point);
  // A linear search over every character's rectangle; -1 when the point hits none, as past the end
  // of the text.
  for (int i = 0; i < characterCount(); ++i)
    if (LocalCharacterRect(i).contains(local)) return i;
  return -1;
}

void AccessibleEditBox::scrollToSubstring(int startIndex, int endIndex) {
  // The caret goes to the end first and then to the start, so its last position, the start, is the
  // one the box keeps in view.
  Edit()->setCursorPosition(endIndex);
  Edit()->setCursorPosition(startIndex);
}

// No attributes: one run spanning the whole text, with an empty attribute string.
QString AccessibleEditBox::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

// Deleting is replacing the range with empty text.
void AccessibleEditBox::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

// Inserting is replacing the empty range at the offset.
void AccessibleEditBox::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleEditBox::replaceText(int startOffset, int endOffset, const QString& text) {
  const QString current = Edit()->text();
  // Offsets are clamped into the text, with end kept at or after start: on "hello",
  // replaceText(-2, 99, "x") gives "x" with the caret at 1, and a range 3..1 becomes 3..3, a plain
  // insert.
  const qsizetype start = std::clamp<qsizetype>(startOffset, 0, current.size());
  const qsizetype end = std::clamp<qsizetype>(endOffset, start, current.size());
  Edit()->setText(QString(current).replace(start, end - start, text));
  // The caret lands just after the inserted text.
  Edit()->setCursorPosition(int(start + text.size()));
}

}  // namespace qv::detail
