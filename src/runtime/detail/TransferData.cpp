#include "runtime/detail/TransferData.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include "runtime/detail/ImageFiles.h"
#include "runtime/platform/Platform.h"

namespace qv::detail {

namespace {

// GNOME's copied files: "copy" or "cut", then one URL a line.
constexpr const char* kGnomeCopiedFiles = "x-special/gnome-copied-files";

bool IsImageFormat(const QString& format) { return format.startsWith(QLatin1String("image/")); }

// The file URLs the data lists: the standard list, then GNOME's.
QList<QUrl> ListedUrls(const QMimeData& data) {
  QList<QUrl> urls = data.urls();
  for (const QByteArray& line : data.data(QLatin1String(kGnomeCopiedFiles)).split('\n'))
    urls << QUrl::fromEncoded(line.trimmed());
  return urls;
}

// The path bytes of a file URL on this machine, percent-decoded without any
// text conversion, so names that are not UTF-8 survive; empty for a URL of
// another scheme or host, and for one that decodes to a NUL, which no path
// can hold.
std::string LocalPathOf(const QUrl& url, const QString& hostName) {
  if (url.scheme() != QLatin1String("file")) return {};
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
      host.compare(hostName, Qt::CaseInsensitive) != 0)
    return {};
  const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (!path.startsWith('/') || path.contains('\0')) return {};
  return platform::PathOfFileUrl(path.toStdString());
}

}  // namespace

std::string LocalFilePath(const QMimeData& data, const QString& hostName) {
  for (const QUrl& url : ListedUrls(data)) {
    std::string path = LocalPathOf(url, hostName);
    if (!path.empty()) return path;
  }
  return {};
}

std::string LocalFilePath(const QMimeData& data) {
  return LocalFilePath(data, QSysInfo::machineHostName());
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
