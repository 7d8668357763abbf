#pragma once
// A transparent label as screen readers see it: a label whose name and text
// are its text as drawn, and which names the edit boxes it stands beside.
#include <QAccessibleWidget>

#include "runtime/detail/TextBoundaries.h"

namespace qv::detail {

class TransparentLabel;

class AccessibleLabel : public QAccessibleWidget, public TextInterfaceWithOwnPieces {
 public:
  explicit AccessibleLabel(TransparentLabel* label);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override;

  // Read-only text: no selection, the caret stays at the start.
  void selection(int, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TransparentLabel* Label() const;
};

}  // namespace qv::detail
