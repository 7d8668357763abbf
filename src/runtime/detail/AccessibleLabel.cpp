/*
 * Presents a TransparentLabel to screen readers as read-only static text. Its name, text and
 * offsets all come from the label's PlainText, and character geometry comes from the label's
 * CharacterRect. Its relations link it to each edit box that ControlsNamedBy finds paired with it,
 * mirroring the Label relation those boxes report.
 */
#include "runtime/detail/AccessibleLabel.h"

#include "runtime/detail/AccessibleControls.h"
#include "runtime/detail/TransparentLabel.h"

namespace qv::detail {

AccessibleLabel::AccessibleLabel(TransparentLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

TransparentLabel* AccessibleLabel::Label() const {
  return static_cast<TransparentLabel*>(widget());
}

void* AccessibleLabel::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString AccessibleLabel::text(QAccessible::Text t) const {
  // An explicit accessible name wins; otherwise the name is the plain text as drawn.
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Label()->PlainText();
  return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleLabel::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.readOnly = true;
  return s;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> AccessibleLabel::relations(
    QAccessible::Relation match) const {
  auto rels = QAccessibleWidget::relations(match);
  // Each edit box paired with this label is listed as Labelled.
  if (match & QAccessible::Labelled) {
    for (QWidget* control : ControlsNamedBy(Label()))
      if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control))
        rels.append({iface, QAccessible::Labelled});
  }
  return rels;
}

void AccessibleLabel::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
}

QString AccessibleLabel::text(int startOffset, int endOffset) const {
  // Pieces come from the same plain text that characterCount counts, so the offsets agree.
  return Label()->PlainText().mid(startOffset, endOffset - startOffset);
}

int AccessibleLabel::characterCount() const { return int(Label()->PlainText().size()); }

QRect AccessibleLabel::characterRect(int offset) const {
  const QRect local = Label()->CharacterRect(offset);
  // Mapped to screen coordinates; a null rectangle from the label stays null.
  return local.isNull() ? QRect() : QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLabel::offsetAtPoint(const QPoint& point) const {
  const QPoint local = widget()->mapFromGlobal(point);
  // A linear search over the characters; -1 when none lies under the point.
  for (int i = 0; i < characterCount(); ++i)
    if (Label()->CharacterRect(i).contains(local)) return i;
  return -1;
}

// One attribute-free run over the whole text.
QString AccessibleLabel::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

}  // namespace qv::detail
