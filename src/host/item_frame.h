#pragma once
// The frame of the host-item operations of qv_api::mediaItem: the stored code is cleared
// when the operation starts; a failure of the system's own error type is stored and turns
// into the operation's failure value; any other exception passes to the caller.
#include "core/errors/frame.h"

namespace qv_api::mediaItem {

struct item_policy {
  static constexpr bool clear_on_start = true;
  static constexpr bool clear_on_success = false;
  static constexpr bool catch_all = false;
  static constexpr bool rethrow = false;
};

template <typename R, typename Body>
R item_frame(R failure, Body&& body) {
  return qv_error::run_frame<item_policy>(std::move(failure), std::forward<Body>(body));
}

}  // namespace qv_api::mediaItem
