#pragma once
// A value or the reason there is none: every fallible operation of a layer
// returns Expected<T, ThatLayersError>. One alias, so the type behind it is
// chosen here alone.
#include <tl/expected.hpp>
#include <utility>

namespace qv {

template <typename T, typename E>
using Expected = tl::expected<T, E>;

// Makes the error side: `return Unexpected(OsError::DiskFull);`.
template <typename E>
tl::unexpected<E> Unexpected(E error) {
  return tl::unexpected<E>(std::move(error));
}

}  // namespace qv
