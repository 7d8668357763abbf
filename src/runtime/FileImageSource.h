#pragma once
// A picture file as the codecs' byte source: read where the decoder asks,
// never whole, so a large BMP costs no copy of itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/ImageSource.h"
#include "runtime/platform/Platform.h"

namespace qv {

class FileImageSource final : public imaging::ImageSource {
 public:
  // Refuses a file that cannot be opened or is no regular file.
  OsResult<> Open(const std::string& hostPath) { return file_.Open(hostPath); }
  std::uint64_t Size() const override { return file_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) override {
    return file_.ReadAt(offset, out, count);
  }

 private:
  platform::ReadOnlyFile file_;
};

}  // namespace qv
