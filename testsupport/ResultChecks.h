#pragma once
// Results compared in tests by the error they hold.
#include <optional>
#include <vector>

#include "base/Expected.h"
#include "runtime/RuntimeResult.h"

namespace qv::test {

// The error a result holds; none when it holds a value.
template <typename T, typename E>
std::optional<E> ErrorOf(const Expected<T, E>& result) {
  if (result) return std::nullopt;
  return result.error();
}

// ErrorOf each result, in order.
template <typename T, typename E>
std::vector<std::optional<E>> ErrorsOf(const std::vector<Expected<T, E>>& results) {
  std::vector<std::optional<E>> errors;
  for (const Expected<T, E>& result : results) errors.push_back(ErrorOf(result));
  return errors;
}

// What ErrorOf gives for a runtime result that failed with `error`, or succeeded.
inline std::optional<RuntimeError> Failed(RuntimeError error) { return error; }
inline const std::optional<RuntimeError> kDone = std::nullopt;

}  // namespace qv::test
