#include "runtime/Accessibility.h"

#include "runtime/detail/WindowRecord.h"

namespace qv {

namespace {

QWidget& PictureBoxWidget(PictureBoxRef control) {
  return *detail::RequireControl(*control.window, control.name, ControlKind::PictureBox).widget;
}

}  // namespace

void SetPictureName(PictureBoxRef control, std::string_view name) {
  PictureBoxWidget(control).setAccessibleName(
      QString::fromUtf8(name.data(), qsizetype(name.size())));
}

std::string GetPictureName(PictureBoxRef control) {
  return PictureBoxWidget(control).accessibleName().toUtf8().toStdString();
}

}  // namespace qv
