#pragma once
// The frame every Wwise operation runs in: on success the stored error code is cleared as the
// very last step; a failure has its code stored through the bridge and is then either thrown
// on (operations called by other operations and by the script front ends) or turned into the
// result 1 (the five functions the host calls directly).
#include <type_traits>
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"

namespace qv_api {
namespace Wwise {
namespace frame {

// Runs body; stores and re-throws failures as qv_error::CommonExeption (code 1 for any other
// exception).
template <class Body>
auto run(Body&& body) -> decltype(body()) {
  using Result = decltype(body());
  try {
    if constexpr (std::is_void_v<Result>) {
      body();
      Bridge_IF::reset_errorCode();
    } else {
      Result result = body();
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

// Runs body for a host function: 0 on success (code cleared), 1 with the code stored.
template <class Body>
int run_host(Body&& body) {
  try {
    body();
    Bridge_IF::reset_errorCode();
    return 0;
  } catch (const qv_error::CommonExeption& e) {
    Bridge_IF::set_errorCode(e.code);
    return 1;
  } catch (...) {
    Bridge_IF::set_errorCode(qv_error::Unexpected);
    return 1;
  }
}

// Throws a non-zero call code as the operation's failure.
inline void check(int code) {
  if (code != 0) throw qv_error::CommonExeption(code);
}

}  // namespace frame
}  // namespace Wwise
}  // namespace qv_api
