#pragma once
// Random-access byte sources the decoders read from. A block in memory is
// here; the runtime gives an open file as one. Reads past the end come up
// short; nothing reads past a buffer.
#include <cstddef>
#include <cstdint>

#include "base/ByteBuffer.h"

namespace qv::imaging {

class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies up to `count` bytes from `offset`; returns how many were copied.
  virtual std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) = 0;

  bool ReadExact(std::uint64_t offset, void* out, std::size_t count) {
    return ReadAt(offset, out, count) == count;
  }
};

class MemorySource final : public ImageSource {
 public:
  explicit MemorySource(ByteView bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) override;

 private:
  ByteView bytes_;
};

}  // namespace qv::imaging
