#pragma once
// The frame of the host-item operations of qv_api::mediaItem: the stored code is cleared
// when the operation starts; a failure of the system's own error type is stored and turns
// into the operation's failure value; any other exception passes to the caller.
#include <utility>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"

namespace qv_api::mediaItem {

template <typename R, typename Body>
R item_frame(R failure, Body&& body) {
  Bridge_IF::reset_errorCode();
  try {
    return std::forward<Body>(body)();
  } catch (const qv_error::CommonExeption& e) {
    Bridge_IF::set_errorCode(e.code);
    return failure;
  }
}

}  // namespace qv_api::mediaItem
