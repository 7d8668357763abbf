#pragma once
// What a drop or the clipboard carries, as the runtime reads it: a local
// file or image data.
#include <QImage>
#include <string>
#include <vector>

class QMimeData;

namespace qv::detail {

// The first local file listed (text/uri-list, or a file manager's copied
// files), path bytes as the file system names them; empty when none. Local:
// "file:" with no host, "localhost" or this machine's `hostName`.
std::string LocalFilePath(const QMimeData& data, const QString& hostName);
std::string LocalFilePath(const QMimeData& data);

// Whether the data offers an image, without decoding it.
bool CarriesImage(const QMimeData& data);
// The encoded pictures the data offers under image types, as it offers them:
// PNG, the toolkit's preferred type, first. Nothing is decoded.
std::vector<QByteArray> EncodedImages(const QMimeData& data);
// An image handed over decoded, as one made within this process is; null
// when the data offers encoded pictures instead (asking the toolkit for the
// image would decode those without the program's bounds), when it offers no
// image, or one larger than the toolkit's readers take.
QImage DecodedImage(const QMimeData& data);

}  // namespace qv::detail
