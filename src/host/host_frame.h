#pragma once
// The failure policy of the file, render and loudness operations of the host area: every
// failure is caught, its code stored through the bridge (1 for anything that is not the
// system's own error type), and then either the operation's failure value is returned or the
// failure is thrown on with the same code. Success clears the stored code as the last step.
#include <type_traits>
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"

namespace qv_api::host_frame {

[[noreturn]] inline void fail(int code) { throw qv_error::CommonExeption(code); }

// Runs body; on failure stores the code and returns `failure`.
template <typename R, typename Body>
R run(R failure, Body&& body) {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      Bridge_IF::reset_errorCode();
      return R();
    } else {
      R result = body();
      Bridge_IF::reset_errorCode();
      return result;
    }
  } catch (const qv_error::CommonExeption& e) {
    Bridge_IF::set_errorCode(e.code);
  } catch (...) {
    Bridge_IF::set_errorCode(qv_error::Unexpected);
  }
  return failure;
}

// Runs body; on failure stores the code and throws it on as qv_error::CommonExeption.
template <typename Body>
auto run_throwing(Body&& body) {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      Bridge_IF::reset_errorCode();
    } else {
      auto result = body();
      Bridge_IF::reset_errorCode();
      return result;
    }
  } catch (const qv_error::CommonExeption& e) {
    Bridge_IF::set_errorCode(e.code);
    throw qv_error::CommonExeption(e.code, e.message);
  } catch (...) {
    Bridge_IF::set_errorCode(qv_error::Unexpected);
    throw qv_error::CommonExeption(qv_error::Unexpected);
  }
}

}  // namespace qv_api::host_frame
