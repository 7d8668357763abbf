// Setting the runtime up.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>
#include <cstdint>

#include "base/ByteBuffer.h"
#include "runtime/Windows.h"
#include "runtime/detail/CommonSetUp.h"
#include "runtime/detail/ImageFiles.h"
#include "runtime/detail/KeyFilter.h"
#include "runtime/detail/LabelFont.h"
#include "runtime/platform/ImagingServices.h"
#include "runtime/platform/Platform.h"

namespace qv {

namespace {

// An icon's pixel block as an image. Icons come as plain pixels: decoding
// PNGs here would cost a little at every start.
QImage IconFromPixels(ByteView block) {
  constexpr std::uint32_t kLargestSide = 1024;
  if (block.size() < 8) return QImage();
  const std::uint32_t width = Le32(block.data());
  const std::uint32_t height = Le32(block.data() + 4);
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
      block.size() - 8 != std::size_t(width) * height * 4) {
    return QImage();
  }
  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull()) return image;
  const std::uint8_t* pixel = block.data() + 8;
  for (int y = 0; y < int(height); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < int(width); ++x, pixel += 4) {
      line[x] = qRgba(pixel[2], pixel[1], pixel[0], pixel[3]);
    }
  }
  return image;
}

// The toolkit's own texts (the file dialog, message box buttons) follow the
// user's language when a translation of them is installed.
void InstallToolkitTranslation() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

namespace detail {

void SetUpForCompositions() {
  // Windows live and die by the runtime's own rules, not by Qt's.
  QApplication::setQuitOnLastWindowClosed(false);
  // A save past a file size limit fails with its message; it never ends the program.
  platform::SurviveFileSizeLimit();
  // The codecs get the system's memory advice and its loader for libtiff.
  ConnectImagingToPlatform();
  // Pictures the toolkit decodes are bounded like the program's own.
  detail::LimitToolkitImageMemory();
  // Layouts are fixed in pixels: the default GUI font is too.
  QFont font(QString::fromLatin1(kDefaultFace));
  font.setPixelSize(12);
  QApplication::setFont(font);
}

}  // namespace detail

void InitialiseRuntime(std::span<const ByteView> applicationIcons) {
  detail::SetUpForCompositions();
  QIcon icon;
  for (ByteView block : applicationIcons) {
    const QImage image = IconFromPixels(block);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  const std::string directory = platform::ExecutableDirectory();
  platform::SetCurrentDirectory(directory.empty() ? std::string("/") : directory);
  InstallToolkitTranslation();
  detail::EnsureWindowKeyFilter();
}

}  // namespace qv
