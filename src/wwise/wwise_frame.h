#pragma once
// The frame every Wwise operation runs in: the stored code is cleared only on success, as the
// very last step; a failure has its code stored and is then either thrown on (operations
// called by other operations and by the script front ends) or turned into the result 1 (the
// five functions the host calls directly).
#include "core/errors/frame.h"

namespace qv_api {
namespace Wwise {
namespace frame {

struct rethrowing_policy {
  static constexpr bool clear_on_start = false;
  static constexpr bool clear_on_success = true;
  static constexpr bool catch_all = true;
  static constexpr bool rethrow = true;
};
struct host_status_policy : rethrowing_policy {
  static constexpr bool rethrow = false;
};

// Runs body; stores and re-throws failures as qv_error::CommonExeption (code 1 for any other
// exception).
template <class Body>
auto run(Body&& body) -> decltype(body()) {
  return qv_error::run_frame<rethrowing_policy>(std::forward<Body>(body));
}

// Runs body for a host function: 0 on success (code cleared), 1 with the code stored.
template <class Body>
int run_host(Body&& body) {
  return qv_error::run_frame<host_status_policy>(1, [&] {
    body();
    return 0;
  });
}

// Throws a non-zero call code as the operation's failure.
using qv_error::check;

}  // namespace frame
}  // namespace Wwise
}  // namespace qv_api
