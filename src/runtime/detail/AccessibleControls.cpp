#include "runtime/detail/AccessibleControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "runtime/detail/AccessibleEditBox.h"
#include "runtime/detail/AccessibleLabel.h"
#include "runtime/detail/Announcement.h"
#include "runtime/detail/EditBox.h"
#include "runtime/detail/FrameWindow.h"
#include "runtime/detail/LabelPairing.h"
#include "runtime/detail/PictureBox.h"
#include "runtime/detail/TransparentLabel.h"

namespace qv::detail {

namespace {

// Called for the object's class and then each base class until one answers;
// the first call names the object's own class, so a cast decides.
QAccessibleInterface* CreateInterface(const QString&, QObject* object) {
  if (auto* window = qobject_cast<FrameWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* edit = qobject_cast<EditBox*>(object)) return new AccessibleEditBox(edit);
  // The toolkit's own line edits (the file dialogs' name box) get the same
  // interface, whose text pieces always return; a password box stays the
  // toolkit's, which hides its text.
  if (auto* line = qobject_cast<QLineEdit*>(object); line && line->echoMode() == QLineEdit::Normal)
    return new AccessibleEditBox(line);
  if (auto* label = qobject_cast<TransparentLabel*>(object)) return new AccessibleLabel(label);
  // Named through the widget's accessible name, which says what it shows.
  if (auto* box = qobject_cast<PictureBox*>(object))
    return new QAccessibleWidget(box, QAccessible::Graphic);
  if (object->objectName() == QLatin1String(kAnnouncerName))
    if (auto* announcer = qobject_cast<QWidget*>(object))
      return new QAccessibleWidget(announcer, QAccessible::Notification);
  return nullptr;
}

bool Shown(const QWidget* w) { return w->isVisibleTo(w->parentWidget()); }

// The label naming the control among its visible siblings.
TransparentLabel* PairedLabel(const QWidget* control) {
  const QWidget* container = control->parentWidget();
  if (!container || !Shown(control)) return nullptr;
  std::vector<TransparentLabel*> labels;
  std::vector<QRect> labelRects, others;
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w == control || w->isWindow() || !Shown(w)) continue;
    if (auto* label = qobject_cast<TransparentLabel*>(w)) {
      labels.push_back(label);
      labelRects.push_back(label->geometry());
    } else {
      others.push_back(w->geometry());
    }
  }
  const int index = PickLabel(control->geometry(), labelRects, others);
  return index < 0 ? nullptr : labels[std::size_t(index)];
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(CreateInterface);
    return true;
  }();
  (void)installed;
}

TransparentLabel* LabelNaming(const QWidget* control) {
  return qobject_cast<const EditBox*>(control) ? PairedLabel(control) : nullptr;
}

std::vector<QWidget*> ControlsNamedBy(const TransparentLabel* label) {
  std::vector<QWidget*> named;
  const QWidget* container = label->parentWidget();
  if (!container) return named;
  for (auto* edit : container->findChildren<EditBox*>(Qt::FindDirectChildrenOnly))
    if (PairedLabel(edit) == label) named.push_back(edit);
  return named;
}

void AnnounceLabelText(TransparentLabel* label, const QString& before) {
  const QString now = label->PlainText();
  QAccessibleTextUpdateEvent textChanged(label, 0, TransparentLabel::PlainText(before), now);
  QAccessible::updateAccessibility(&textChanged);
  QAccessibleEvent nameChanged(label, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&nameChanged);
}

}  // namespace qv::detail
