#pragma once
// A batch error as the user reads it; "" for none, so that a test names the
// words it expects.
#include <optional>
#include <string>

#include "command/batch/BatchError.h"

namespace qv::command::batch {

inline std::string Words(const std::optional<BatchError>& error) {
  return error ? DescribeBatchError(*error) : "";
}

}  // namespace qv::command::batch
