/*
 * Renders a host path's raw bytes as displayable UTF-8 text.
 */
#include "runtime/Paths.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qv {

std::string HostPath::ShownText(std::string_view bytes) {
  // The bytes are decoded as the file system encodes names, not taken as UTF-8.
  QString text = QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
  }
  return text.toStdString();
}

}  // namespace qv
