// The part of the group of replacing writes that is the same on every system:
// each file is written to its temporary as it is added. Making them durable
// and putting them in place (Commit) is the system's own.
#include <memory>

#include "runtime/platform/Platform.h"

namespace qv::platform {

ReplacingFileGroup::ReplacingFileGroup() = default;
ReplacingFileGroup::~ReplacingFileGroup() = default;  // each file removes its temporary

WriteError ReplacingFileGroup::Add(const std::string& hostPath,
                                   std::initializer_list<ByteView> buffers, LinkHandling links) {
  auto file = std::make_unique<ReplacingFile>();
  file->sweepsFolder_ = false;
  WriteError error = file->Open(hostPath, links);
  for (const ByteView buffer : buffers) {
    if (error == WriteError::None) error = file->Write(buffer);
  }
  results_.push_back(error);
  files_.push_back(error == WriteError::None ? std::move(file) : nullptr);
  return error;
}

}  // namespace qv::platform
