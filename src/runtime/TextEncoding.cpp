/*
 * Checks that bytes are well-formed UTF-8 by decoding them with Qt.
 */
#include "runtime/TextEncoding.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace qv {

bool IsValidUtf8(std::string_view text) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
  // The decoded text is thrown away, and only the decoder's error flag decides the result.
  return !decoder.hasError();
}

}  // namespace qv
