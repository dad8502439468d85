#pragma once
// The frame every workbook operation runs in: a failed check throws CommonExeption with its
// code, anything else thrown counts as 1; the code is stored and the failure value returned.
// Success clears the code.
#include "core/errors/frame.h"

namespace qv_api::Excel::detail {

struct workbook_policy {
  static constexpr bool clear_on_start = false;
  static constexpr bool clear_on_success = true;
  static constexpr bool catch_all = true;
  static constexpr bool rethrow = false;
};

using qv_error::fail;
// Runs step and turns any exception that is not already a coded failure into code.
using qv_error::with_code;

template <typename R, typename Body>
R run_in_frame(R failure, Body&& body) {
  return qv_error::run_frame<workbook_policy>(std::move(failure), std::forward<Body>(body));
}

template <typename Body>
void run_in_frame(Body&& body) {
  qv_error::run_frame<workbook_policy>(std::forward<Body>(body));
}

}  // namespace qv_api::Excel::detail
