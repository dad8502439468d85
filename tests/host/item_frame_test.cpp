// The frames of the item operations: what each policy clears, catches, stores and hands on.
#include "host/item_frame.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "core/errors/Bridge_IF.h"

namespace {

using namespace qv_api::mediaItem;

enum class Body { Succeeds, ThrowsCode, ThrowsOther };
enum class Ends { Value, Failure, Passes, Throws };

struct Outcome {
  Ends ends;
  int code;  // the stored code afterwards, or the thrown one
};

template <typename Run>
Outcome run_with(Run run, Body body) {
  Bridge_IF::set_errorCode(38);  // left by an earlier operation
  auto work = [body]() -> int {
    if (body == Body::ThrowsCode) throw qv_error::CommonExeption(16);
    if (body == Body::ThrowsOther) throw std::bad_alloc();
    return 5;
  };
  try {
    const int result = run(work);
    return {result == 5 ? Ends::Value : Ends::Failure, Bridge_IF::last_errorCode()};
  } catch (const qv_error::CommonExeption& e) {
    EXPECT_EQ(Bridge_IF::last_errorCode(), e.code);  // stored before it was thrown on
    return {Ends::Throws, e.code};
  } catch (...) {
    return {Ends::Passes, Bridge_IF::last_errorCode()};
  }
}

TEST(ItemFrames, EachPolicyClearsCatchesAndEndsAFailureItsOwnWay) {
  const auto failureValue = [](auto work) { return item_frame(-1, work); };
  const auto catchAll = [](auto work) { return item_frame_catch_all(-1, work); };
  const auto throwOn = [](auto work) { return item_frame_throw_on(work); };
  struct Case {
    const char* frame;
    Body body;
    Ends ends;
    int code;
  } cases[] = {
      // Cleared on start; an exception of another type passes, the code stays cleared.
      {"failure value", Body::Succeeds, Ends::Value, 0},
      {"failure value", Body::ThrowsCode, Ends::Failure, 16},
      {"failure value", Body::ThrowsOther, Ends::Passes, 0},
      // The body clears the code itself; any exception is a failure, other types as 1.
      {"catch all", Body::Succeeds, Ends::Value, 38},
      {"catch all", Body::ThrowsCode, Ends::Failure, 16},
      {"catch all", Body::ThrowsOther, Ends::Failure, 1},
      // The same, thrown on as a coded failure.
      {"throw on", Body::Succeeds, Ends::Value, 38},
      {"throw on", Body::ThrowsCode, Ends::Throws, 16},
      {"throw on", Body::ThrowsOther, Ends::Throws, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " " + std::to_string(static_cast<int>(c.body)));
    const std::string frame = c.frame;
    const Outcome outcome = frame == "failure value" ? run_with(failureValue, c.body)
                            : frame == "catch all"   ? run_with(catchAll, c.body)
                                                     : run_with(throwOn, c.body);
    EXPECT_EQ(outcome.ends, c.ends);
    EXPECT_EQ(outcome.code, c.code);
  }
}

}  // namespace
