#pragma once
// For operations that throw their failure on: the code of the qv_error::CommonExeption that f
// throws, whose message must be empty; -1 when nothing was thrown, -2 for anything else.
#include <gtest/gtest.h>

#include <utility>

#include "core/errors/qv_error.h"

namespace fern_test {

template <class F>
int thrown_code(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const qv_error::CommonExeption& e) {
    EXPECT_TRUE(e.message.empty());
    return e.code;
  } catch (...) {
    return -2;
  }
  return -1;
}

}  // namespace fern_test
