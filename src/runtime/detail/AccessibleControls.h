#pragma once
// How screen readers see the runtime's controls: windows are frames named by
// their titles, edit boxes editable texts named by the label beside them,
// labels texts, picture boxes images named by what they show. Qt's own
// interfaces serve the buttons and message boxes.
#include <vector>

class QString;
class QWidget;

namespace qv::detail {

class TransparentLabel;

// Makes Qt use these interfaces; done before the first window is built, so
// that no control is ever seen with another. Installs once.
void InstallAccessibleInterfaces();

// The label that names a control in its container, or nullptr.
TransparentLabel* LabelNaming(const QWidget* control);
// The edit boxes a label names.
std::vector<QWidget*> ControlsNamedBy(const TransparentLabel* label);

// Tells listeners that a label's text, and so its name, changed from before.
void AnnounceLabelText(TransparentLabel* label, const QString& before);

}  // namespace qv::detail
