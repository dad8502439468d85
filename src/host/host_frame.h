#pragma once
// The frame of the file, render, loudness, action and number operations of the host area: every
// failure is caught, its code stored through the bridge (1 for anything that is not the system's
// own error type), and then either the operation's failure value is returned or the failure is
// thrown on with the same code. Success clears the stored code as the last step, except in
// run_cleared_first, which clears it before the body runs.
#include "core/errors/frame.h"

namespace qv_api::host_frame {

struct failure_value_policy {
  static constexpr bool clear_on_start = false;
  static constexpr bool clear_on_success = true;
  static constexpr bool catch_all = true;
  static constexpr bool rethrow = false;
};
struct throw_on_policy : failure_value_policy {
  static constexpr bool rethrow = true;
};
// Operations that clear the stored code before they start; a success leaves it as the body left
// it (cleared, unless the body stored one on purpose).
struct cleared_first_policy : failure_value_policy {
  static constexpr bool clear_on_start = true;
  static constexpr bool clear_on_success = false;
};

using qv_error::fail;

// Runs body; on failure stores the code and returns `failure`.
template <typename R, typename Body>
R run(R failure, Body&& body) {
  return qv_error::run_frame<failure_value_policy>(std::move(failure), std::forward<Body>(body));
}

// The same for an operation without a result.
template <typename Body>
void run(Body&& body) {
  qv_error::run_frame<failure_value_policy>(std::forward<Body>(body));
}

// Clears the code, runs body; on failure stores the code and returns `failure`.
template <typename R, typename Body>
R run_cleared_first(R failure, Body&& body) {
  return qv_error::run_frame<cleared_first_policy>(std::move(failure), std::forward<Body>(body));
}

// Runs body; on failure stores the code and throws it on as qv_error::CommonExeption.
template <typename Body>
auto run_throwing(Body&& body) -> decltype(body()) {
  return qv_error::run_frame<throw_on_policy>(std::forward<Body>(body));
}

}  // namespace qv_api::host_frame
