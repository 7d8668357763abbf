#pragma once
// The built engine library, loaded by path like the program loads it.
#include <QLibrary>

namespace qv::skin::test {

using AttachFunction = int (*)(const void*, int, const char*, int, int, int);
using PreloadFunction = int (*)(const void*, int);

inline QLibrary& EngineLibrary() {
  static QLibrary library(QStringLiteral(QV_ENGINE_PATH));
  if (!library.isLoaded()) library.load();
  return library;
}

inline AttachFunction LoadAttachRes() {
  return reinterpret_cast<AttachFunction>(EngineLibrary().resolve("SkinH_AttachRes"));
}

inline PreloadFunction LoadPreload() {
  return reinterpret_cast<PreloadFunction>(EngineLibrary().resolve("SkinH_Preload"));
}

}  // namespace qv::skin::test
