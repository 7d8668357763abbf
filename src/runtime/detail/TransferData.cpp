#include "runtime/detail/TransferData.h"

#include <QMimeData>
#include <QSysInfo>

#include "runtime/detail/ImageFiles.h"
#include "runtime/detail/UriList.h"

namespace qv::detail {

namespace {

// Where file lists come: the standard list, and GNOME's copied files ("copy"
// or "cut", then one URI a line).
constexpr const char* kFileListFormats[] = {"text/uri-list", "x-special/gnome-copied-files"};

bool IsImageFormat(const QString& format) { return format.startsWith(QLatin1String("image/")); }

}  // namespace

std::string LocalFilePath(const QMimeData& data) {
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  for (const char* format : kFileListFormats) {
    if (!data.hasFormat(QLatin1String(format))) continue;
    const QByteArray list = data.data(QLatin1String(format));
    std::string path =
        FirstLocalFilePath(std::string_view(list.constData(), std::size_t(list.size())),
                           std::string_view(host.constData(), std::size_t(host.size())));
    if (!path.empty()) return path;
  }
  return {};
}

bool CarriesImage(const QMimeData& data) {
  if (data.hasImage()) return true;
  for (const QString& format : data.formats())
    if (IsImageFormat(format)) return true;
  return false;
}

std::vector<QByteArray> EncodedImages(const QMimeData& data) {
  QStringList formats;
  for (const QString& format : data.formats())
    if (IsImageFormat(format)) formats << format;
  const qsizetype png = formats.indexOf(QLatin1String("image/png"));
  if (png > 0) formats.move(png, 0);
  std::vector<QByteArray> images;
  for (const QString& format : formats) {
    QByteArray bytes = data.data(format);
    if (!bytes.isEmpty()) images.push_back(std::move(bytes));
  }
  return images;
}

QImage DecodedImage(const QMimeData& data) {
  for (const QString& format : data.formats())
    if (IsImageFormat(format)) return {};
  if (!data.hasImage()) return {};
  QImage image = qvariant_cast<QImage>(data.imageData());
  return WithinToolkitLimit(image.size()) ? image : QImage();
}

}  // namespace qv::detail
