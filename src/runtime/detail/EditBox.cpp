/*
 * A framed line edit showing the layout's text.
 */
#include "runtime/detail/EditBox.h"

namespace qv::detail {

EditBox::EditBox(const ControlLayout& layout, QWidget* parent) : QLineEdit(parent) {
  setFrame(true);
  setText(QString::fromUtf8(layout.text.data(), qsizetype(layout.text.size())));
  // Long text shows from its beginning.
  setCursorPosition(0);
}

}  // namespace qv::detail
