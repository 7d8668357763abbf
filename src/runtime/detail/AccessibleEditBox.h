#pragma once
// An edit box (or any plain line edit) as screen readers see it: editable
// text named by the label beside it, whose text can be read, selected and
// replaced.
#include <QAccessibleWidget>

#include "runtime/detail/TextBoundaries.h"

class QLineEdit;

namespace qv::detail {

class AccessibleEditBox : public QAccessibleWidget,
                          public TextInterfaceWithOwnPieces,
                          public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleEditBox(QLineEdit* edit);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // Edits go through the box's own text, as typing does.
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* Edit() const;
  QRect LocalCharacterRect(int offset) const;
};

}  // namespace qv::detail
