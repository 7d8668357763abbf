// "生成效果": copies the three typed lines into the captions over the picture.
#include <cstddef>
#include <string>

#include "compose/Handlers.h"
#include "runtime/Accessibility.h"
#include "runtime/Controls.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv {

void ApplyDialogueLines() {
  for (std::size_t row = 0; row < toolbar::LineEdits.size(); ++row) {
    const std::string line = GetEditText(toolbar::LineEdits[row]);
    SetLabelCaption(stage::Captions[row], line);
  }
  // Screen readers read no label outside the focus: the new captions are
  // said through the focused control.
  AnnounceLabels(stage::Captions);
}

}  // namespace qv
