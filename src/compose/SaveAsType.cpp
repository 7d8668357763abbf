#include "compose/SaveAsType.h"

#include <string>

namespace qv {
namespace {

struct KnownExtension {
  std::string_view extension;
  PictureFileType type;
};

constexpr KnownExtension kExtensions[] = {
    {"png", PictureFileType::Png},  {"jpg", PictureFileType::Jpeg}, {"jpeg", PictureFileType::Jpeg},
    {"jpe", PictureFileType::Jpeg}, {"jfif", PictureFileType::Jpeg}, {"bmp", PictureFileType::Bmp},
    {"dib", PictureFileType::Bmp},
};

constexpr PictureFileType kFilterTypes[] = {PictureFileType::Png, PictureFileType::Jpeg,
                                            PictureFileType::Bmp};

// The extension of the path's last component, in lower case; empty when
// the name has none (a leading dot starts a hidden name, not an extension).
std::string LowerExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return extension;
}

}  // namespace

PictureFileType SaveAsType(std::string_view path, int selectedType) {
  const std::string extension = LowerExtension(path);
  for (const KnownExtension& known : kExtensions)
    if (known.extension == extension) return known.type;
  if (selectedType < 0 || selectedType >= int(std::size(kFilterTypes))) return PictureFileType::Png;
  return kFilterTypes[selectedType];
}

}  // namespace qv
