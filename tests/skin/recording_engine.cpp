// A stand-in skin engine for tests: SkinH_AttachRes and SkinH_Preload record
// what they are given (without allocating); SkinH_AttachRes returns a result
// the test chooses. Built as
// "SkinH_EL.dll" so the program binds it exactly like the real engine.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "HeapInUse.h"
#include "LibraryExport.h"
#include "recording_engine.h"

namespace {
RecordedAttach recorded;
RecordedPreload recordedPreload;
int nextResult = 0;

std::uint64_t Fnv1a(const unsigned char* data, int length) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < length; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}
}  // namespace

QV_TEST_LIBRARY_ENTRY int SkinH_AttachRes(const void* data, int length, const char* text, int hue,
                                          int saturation, int value) {
  RecordedAttach call{};
  call.calls = recorded.calls + 1;
  call.data = data;
  call.length = length;
  call.text = text;
  call.hue = hue;
  call.saturation = saturation;
  call.value = value;
  call.heapInUse = HeapInUse();
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (bytes != nullptr && length > 0) {
    std::memcpy(call.header, bytes - sizeof call.header, sizeof call.header);
    std::memcpy(call.head, bytes, length < 16 ? std::size_t(length) : sizeof call.head);
    call.hash = Fnv1a(bytes, length);
  }
  if (text != nullptr) std::strncpy(call.textCopy, text, sizeof call.textCopy - 1);
  recorded = call;
  return nextResult;
}

QV_TEST_LIBRARY_ENTRY int SkinH_Preload(const void* data, int length) {
  RecordedPreload call{};
  call.calls = recordedPreload.calls + 1;
  call.data = data;
  call.length = length;
  if (data != nullptr && length > 0) {
    call.hash = Fnv1a(static_cast<const unsigned char*>(data), length);
  }
  recordedPreload = call;
  return 0;
}

QV_TEST_LIBRARY_ENTRY const RecordedPreload* RecordingEngineLastPreload() {
  return &recordedPreload;
}

QV_TEST_LIBRARY_ENTRY const RecordedAttach* RecordingEngineLastAttach() { return &recorded; }

QV_TEST_LIBRARY_ENTRY void RecordingEngineReset(int result) {
  recorded = RecordedAttach{};
  recordedPreload = RecordedPreload{};
  nextResult = result;
}

// An entry of known type besides the engine's own: gives back its argument.
QV_TEST_LIBRARY_ENTRY int Echo(int value) { return value; }
