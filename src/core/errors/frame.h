#pragma once
// The one frame every operation runs its body in. A failure inside is thrown as
// CommonExeption with its code; the frame catches it, stores the code through the bridge and
// then either throws it on or gives the operation's failure value. The areas differ only in
// their policy, a struct of four choices:
//
//   clear_on_start    the stored code is cleared before the body runs
//   clear_on_success  the stored code is cleared after the body succeeded (so a code the body
//                     stored on the way, such as a warning, does not outlive it)
//   catch_all         any other exception is caught and stored as 1; otherwise it passes to
//                     the caller untouched and stores nothing
//   rethrow           a caught failure is thrown on as CommonExeption with the same code and
//                     message; otherwise the failure value is returned
#include <string>
#include <type_traits>
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"

namespace qv_error {

// Throws the failure with `code`.
[[noreturn]] inline void fail(int code) { throw CommonExeption(code); }

// Throws a non-zero status code (of a call that reports by status) as a failure.
inline void check(int code) {
  if (code != 0) fail(code);
}

// Runs step; any exception that is not already a coded failure becomes a failure with `code`.
template <typename Step>
decltype(auto) with_code(int code, Step&& step) {
  try {
    return std::forward<Step>(step)();
  } catch (const CommonExeption&) {
    throw;
  } catch (...) {
    fail(code);
  }
}

namespace frame_detail {

// Stands in for the failure value where there is none: a failure is thrown on, or the body
// has no result.
struct no_failure_value {
  void operator()() const {}
};

template <typename Policy, typename Result, typename Body, typename FailureValue>
Result run(Body&& body, FailureValue&& failure_value) {
  if constexpr (Policy::clear_on_start) Bridge_IF::reset_errorCode();
  int code = Unexpected;
  std::string message;
  try {
    if constexpr (std::is_void_v<Result>) {
      std::forward<Body>(body)();
      if constexpr (Policy::clear_on_success) Bridge_IF::reset_errorCode();
      return;
    } else {
      Result result = std::forward<Body>(body)();
      if constexpr (Policy::clear_on_success) Bridge_IF::reset_errorCode();
      return result;
    }
  } catch (const CommonExeption& e) {
    code = e.code;
    message = e.message;
  } catch (...) {
    if constexpr (!Policy::catch_all) throw;
  }
  Bridge_IF::set_errorCode(code);
  if constexpr (Policy::rethrow) {
    throw CommonExeption(code, std::move(message));
  } else {
    return failure_value();
  }
}

}  // namespace frame_detail

// Runs body in the frame of Policy; a failure that is not thrown on gives `failure`.
template <typename Policy, typename R, typename Body>
R run_frame(R failure, Body&& body) {
  return frame_detail::run<Policy, R>(std::forward<Body>(body), [&]() -> R { return std::move(failure); });
}

// Runs body in the frame of Policy, for policies that throw failures on and for bodies
// without a result; the result is the body's.
template <typename Policy, typename Body>
auto run_frame(Body&& body) -> decltype(body()) {
  using Result = decltype(body());
  static_assert(Policy::rethrow || std::is_void_v<Result>, "a frame that does not throw on needs a failure value");
  return frame_detail::run<Policy, Result>(std::forward<Body>(body), frame_detail::no_failure_value());
}

}  // namespace qv_error
