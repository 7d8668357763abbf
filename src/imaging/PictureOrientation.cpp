#include "imaging/PictureOrientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

namespace qv::imaging {
namespace {

struct ExifDataRelease {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

bool IsExifPayload(const std::uint8_t* payload, std::size_t size) {
  static constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  return size >= sizeof kExifHeader && std::equal(kExifHeader, kExifHeader + 6, payload);
}

Orientation ReadExifOrientation(const std::uint8_t* payload, std::size_t size) {
  if (!IsExifPayload(payload, size)) return Orientation::Upright;
  std::unique_ptr<ExifData, ExifDataRelease> exif(exif_data_new());
  if (!exif) return Orientation::Upright;
  // Only the main IFD's tag is wanted, so the data is read as it stands:
  // clear the library's three options (no fix-ups of missing entries), then
  // skip unknown tags and leave maker notes uninterpreted.
  exif_data_unset_option(exif.get(), ExifDataOption(0x7));
  exif_data_set_option(exif.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_set_option(exif.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
  exif_data_load_data(exif.get(), payload, unsigned(size));
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
    return Orientation::Upright;
  const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
  if (value < 1 || value > 8) return Orientation::Upright;
  return Orientation(value);
}

PixelPlacement PlacementFor(Orientation o, std::int64_t w, std::int64_t h) {
  // Upright width: w, or h when the axes swap.
  switch (o) {
    case Orientation::Upright:
      return {0, 1, w};
    case Orientation::MirroredLeftRight:
      return {w - 1, -1, w};
    case Orientation::UpsideDown:
      return {w * h - 1, -1, -w};
    case Orientation::MirroredTopBottom:
      return {(h - 1) * w, 1, -w};
    case Orientation::Transposed:  // (x, y) -> (y, x)
      return {0, h, 1};
    case Orientation::TurnedRight:  // (x, y) -> (h - 1 - y, x)
      return {h - 1, h, -1};
    case Orientation::Transversed:  // (x, y) -> (h - 1 - y, w - 1 - x)
      return {(w - 1) * h + h - 1, -h, -1};
    case Orientation::TurnedLeft:  // (x, y) -> (y, w - 1 - x)
      return {(w - 1) * h, -h, 1};
  }
  return {0, 1, w};
}

}  // namespace qv::imaging
