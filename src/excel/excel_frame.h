#pragma once
// The frame every workbook operation runs in: a failed check throws CommonExeption with its
// code, anything else thrown counts as 1; the code is stored and the failure value returned.
// Success clears the code.
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"

namespace qv_api::Excel::detail {

[[noreturn]] inline void fail(int code) { throw qv_error::CommonExeption(code); }

template <typename R, typename Body>
R run_in_frame(R failure, Body&& body) {
  try {
    R result = body();
    Bridge_IF::reset_errorCode();
    return result;
  } catch (const qv_error::CommonExeption& e) {
    Bridge_IF::set_errorCode(e.code);
  } catch (...) {
    Bridge_IF::set_errorCode(qv_error::Unexpected);
  }
  return failure;
}

template <typename Body>
void run_in_frame(Body&& body) {
  run_in_frame(0, [&] {
    body();
    return 0;
  });
}

// Runs step and turns any exception that is not already a coded failure into code.
template <typename Step>
decltype(auto) with_code(int code, Step&& step) {
  try {
    return step();
  } catch (const qv_error::CommonExeption&) {
    throw;
  } catch (...) {
    fail(code);
  }
}

}  // namespace qv_api::Excel::detail
