#pragma once
// What a drop or the clipboard carries, as the runtime reads it: a local
// file or image data.
#include <QImage>
#include <string>

class QMimeData;

namespace qv::detail {

// The first local file listed (text/uri-list, or a file manager's copied
// files), path bytes as the file system names them; empty when none.
std::string LocalFilePath(const QMimeData& data);

// Whether the data offers an image, without decoding it.
bool CarriesImage(const QMimeData& data);
// The image the data carries, decoded; null when none decodes.
QImage ImageData(const QMimeData& data);

}  // namespace qv::detail
