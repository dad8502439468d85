#pragma once
// The frames of the host-item operations of qv_api::mediaItem: every frame stores the code of a
// failure through the bridge; the families differ only in their policy.
#include "core/errors/frame.h"

namespace qv_api::mediaItem {

namespace frame_policy {

// Most families: cleared on start; only coded failures are caught, anything else (memory
// exhaustion, say) passes to the caller.
struct failure_value {
  static constexpr bool clear_on_start = true;
  static constexpr bool clear_on_success = false;
  static constexpr bool catch_all = false;
  static constexpr bool rethrow = false;
};

// The end-frame family: the body clears the code itself, once the end time has been read; every
// exception becomes the failure value.
struct failure_value_catch_all {
  static constexpr bool clear_on_start = false;
  static constexpr bool clear_on_success = false;
  static constexpr bool catch_all = true;
  static constexpr bool rethrow = false;
};

// Peak lists: the body clears the code at its successful end; every failure reaches the caller
// as a coded failure, so a partial list is never handed out.
struct throw_on {
  static constexpr bool clear_on_start = false;
  static constexpr bool clear_on_success = false;
  static constexpr bool catch_all = true;
  static constexpr bool rethrow = true;
};

}  // namespace frame_policy

template <typename R, typename Body>
R item_frame(R failure, Body&& body) {
  return qv_error::run_frame<frame_policy::failure_value>(std::move(failure), std::forward<Body>(body));
}

template <typename R, typename Body>
R item_frame_catch_all(R failure, Body&& body) {
  return qv_error::run_frame<frame_policy::failure_value_catch_all>(std::move(failure), std::forward<Body>(body));
}

template <typename Body>
auto item_frame_throw_on(Body&& body) -> decltype(body()) {
  return qv_error::run_frame<frame_policy::throw_on>(std::forward<Body>(body));
}

}  // namespace qv_api::mediaItem
