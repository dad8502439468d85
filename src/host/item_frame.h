#pragma once
// The frames of the host-item operations of qv_api::mediaItem. Every frame stores the code of a
// failure through the bridge; the families differ only in three choices, each a policy below:
// whether the stored code is cleared when the operation starts, whether exceptions other than
// the system's own error type are caught (as code 1), and whether a failure is thrown on to the
// caller or turned into the operation's failure value.
#include <string>
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"

namespace qv_api::mediaItem {

namespace frame_policy {

// Most families: cleared on start; only coded failures are caught, anything else (memory
// exhaustion, say) passes to the caller.
struct failure_value {
  static constexpr bool clear_on_start = true;
  static constexpr bool catch_all = false;
  static constexpr bool throws = false;
};

// The end-frame family: the body clears the code itself, once the end time has been read; every
// exception becomes the failure value.
struct failure_value_catch_all {
  static constexpr bool clear_on_start = false;
  static constexpr bool catch_all = true;
  static constexpr bool throws = false;
};

// Peak lists: the body clears the code at its successful end; every failure reaches the caller
// as a coded failure, so a partial list is never handed out.
struct throw_on {
  static constexpr bool clear_on_start = false;
  static constexpr bool catch_all = true;
  static constexpr bool throws = true;
};

}  // namespace frame_policy

template <typename Policy, typename R, typename Body>
R run_item_frame(R failure, Body&& body) {
  if constexpr (Policy::clear_on_start) Bridge_IF::reset_errorCode();
  int code = qv_error::Unexpected;
  std::string message;
  try {
    return std::forward<Body>(body)();
  } catch (const qv_error::CommonExeption& e) {
    code = e.code;
    message = e.message;
  } catch (...) {
    if constexpr (!Policy::catch_all) throw;
  }
  Bridge_IF::set_errorCode(code);
  if constexpr (Policy::throws) throw qv_error::CommonExeption(code, std::move(message));
  return failure;
}

template <typename R, typename Body>
R item_frame(R failure, Body&& body) {
  return run_item_frame<frame_policy::failure_value>(std::move(failure), std::forward<Body>(body));
}

template <typename R, typename Body>
R item_frame_catch_all(R failure, Body&& body) {
  return run_item_frame<frame_policy::failure_value_catch_all>(std::move(failure), std::forward<Body>(body));
}

template <typename Body>
auto item_frame_throw_on(Body&& body) -> decltype(body()) {
  return run_item_frame<frame_policy::throw_on>(decltype(body())(), std::forward<Body>(body));
}

}  // namespace qv_api::mediaItem
