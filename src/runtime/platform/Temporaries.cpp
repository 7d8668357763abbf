// The replacing writer's temporaries on every system: their names, the table
// of those in progress, and the removal of those a process left behind.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/platform/Platform.h"
#include "runtime/platform/SystemParts.h"

namespace qv::platform {
namespace {

// "<target>.part-": the name kept leaves room for the rest of a temporary's
// name ("<process>-<n>") within the longest name, 255 units.
std::string TemporaryPrefix(const std::string& targetName) {
  constexpr std::size_t kSuffix = 6 + 10 + 1 + 10;  // ".part-", process, "-", counter
  return NameCutTo(targetName, 255 - kSuffix) + ".part-";
}

}  // namespace

std::uint64_t OwnerOfName(std::string_view name) {
  std::uint64_t owner = 0;
  std::size_t i = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && owner <= UINT32_MAX; ++i)
    owner = owner * 10 + std::uint64_t(name[i] - '0');
  if (i == name.size() || name[i] != '-' || owner == 0 || owner > UINT32_MAX) return 0;
  const std::string_view counter = name.substr(i + 1);
  if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return owner;
}

std::atomic<const char*> liveTemporaries[kTrackedTemporaries];

void TrackTemporary(const char* path) {
  for (auto& slot : liveTemporaries) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path)) return;
  }
}

void UntrackTemporary(const char* path) {
  for (auto& slot : liveTemporaries) {
    const char* tracked = path;
    if (slot.compare_exchange_strong(tracked, nullptr)) return;
  }
}

std::string TemporaryStem(const std::string& target) {
  return JoinName(ParentFolder(target), TemporaryPrefix(FileName(target))) +
         std::to_string(CurrentProcess()) + "-";
}

void RemoveAbandonedTemporaries(const std::string& folder,
                                const std::vector<std::string>& targetNames) {
  std::unordered_map<std::string, const std::string*> byPrefix;
  for (const std::string& name : targetNames) byPrefix.emplace(TemporaryPrefix(name), &name);
  const std::uint64_t self = CurrentProcess();
  RemoveFilesIn(folder, [&](const std::string& entry) {
    const std::size_t part = entry.rfind(".part-");
    if (part == std::string::npos || byPrefix.count(entry.substr(0, part + 6)) == 0) return false;
    const std::uint64_t owner = OwnerOfName(std::string_view(entry).substr(part + 6));
    return owner != 0 && owner != self && ProcessIsGone(owner);
  });
}

}  // namespace qv::platform
