/*
 * Speaks words through a hidden child widget of the window, created on first use and reused after
 * that. The words become its accessible name, and then an ObjectShow event tells screen readers to
 * read them.
 */
#include "runtime/detail/Announcement.h"

#include <QAccessible>
#include <QWidget>

namespace qv::detail {

void Announce(QWidget& window, const QString& words) {
  const QString name = QString::fromLatin1(kAnnouncerName);
  auto* announcer = window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  if (!announcer) {
    announcer = new QWidget(&window);
    announcer->setObjectName(name);
    announcer->setFocusPolicy(Qt::NoFocus);
    announcer->setVisible(false);  // never drawn: it exists for screen readers only
  }
  // The event is sent on every call, so the same words given twice are announced twice.
  announcer->setAccessibleName(words);
  QAccessibleEvent appeared(announcer, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&appeared);
}

}  // namespace qv::detail
