// Task-modal message boxes with one OK button.
#include <QMessageBox>
#include <QString>

#include "runtime/MessageBox.h"

namespace qv {

int ShowMessageBox(std::string_view text, int style) {
  QMessageBox box;  // no owner window
  box.setObjectName(QStringLiteral("qv_message_box"));
  box.setWindowTitle(QStringLiteral("信息："));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  // Only the error bit of the style matters: kMessageBoxIconError gives the critical icon, and any
  // other style, kMessageBoxOk included, gives none.
  box.setIcon((style & kMessageBoxIconError) ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setWindowModality(Qt::ApplicationModal);
  box.setStandardButtons(QMessageBox::Ok);
  // Esc closes the box as OK does, so both ways out return the same value.
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  return kMessageBoxOkPressed;
}

}  // namespace qv
