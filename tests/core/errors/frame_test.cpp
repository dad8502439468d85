// The operation frame: each of its four policy choices, and the failure helpers around it.
#include "core/errors/frame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Builds a frame policy from four flags so each case can flip one choice at a time: clearing the
// stored code before the body, clearing it after success, catching non-coded exceptions, and
// rethrowing instead of returning a failure value.
template <bool ClearOnStart, bool ClearOnSuccess, bool CatchAll, bool Rethrow>
struct Policy {
  static constexpr bool clear_on_start = ClearOnStart;
  static constexpr bool clear_on_success = ClearOnSuccess;
  static constexpr bool catch_all = CatchAll;
  static constexpr bool rethrow = Rethrow;
};

constexpr int kStale = 99;       // the code some earlier operation left
constexpr int kFailureValue = -7;
constexpr int kNone = -1;
constexpr int kPassedThrough = -2;  // a foreign exception reached the caller as it was

// Records what one frame run left behind. kNone in result or thrown means nothing was returned or
// nothing was thrown. stored is the bridge's remembered code after the run.
struct Outcome {
  int result = kNone;
  int thrown = kNone;
  std::string message;
  int stored = kNone;
  bool operator==(const Outcome& o) const {
    return result == o.result && thrown == o.thrown && message == o.message && stored == o.stored;
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "{result " << o.result << ", thrown " << o.thrown << " '" << o.message << "', stored " << o.stored << "}";
}

using Body = int (*)();

// Stores kStale first so each case can see whether the frame cleared it. Rethrowing policies call
// the run_frame overload without a failure value; the others pass kFailureValue, which is returned
// on failure.
template <typename P>
Outcome run_with(Body body) {
  Bridge_IF::set_errorCode(kStale);
  Outcome out;
  try {
    if constexpr (P::rethrow) {
      out.result = qv_error::run_frame<P>(body);
    } else {
      out.result = qv_error::run_frame<P>(kFailureValue, body);
    }
  } catch (const qv_error::CommonExeption& e) {
    out.thrown = e.code;
    out.message = e.message;
  } catch (const std::runtime_error&) {
    out.thrown = kPassedThrough;
  }
  out.stored = Bridge_IF::last_errorCode();
  return out;
}

int succeeds() { return 5; }
int succeeds_with_warning() {
  Bridge_IF::set_errorCode(42);
  return 5;
}
// Returns the code stored when the body starts, which shows whether clear_on_start ran.
int reports_code_at_start() { return Bridge_IF::last_errorCode(); }
int fails_with_code() { throw qv_error::CommonExeption(48, "kept"); }
int fails_otherwise() { throw std::runtime_error("boom"); }

TEST(OperationFrame, EachPolicyChoiceDecidesOneThing) {
  using Rethrowing = Policy<false, true, true, true>;
  using Returning = Policy<false, true, true, false>;
  using ClearsFirst = Policy<true, false, false, false>;
  // Each row runs one body under one policy. For example, Returning with fails_with_code gives
  // result -7, nothing thrown and 48 stored: the coded exception's code is kept while the failure
  // value is returned.
  const struct Case {
    const char* what;
    Outcome (*run)(Body);
    Body body;
    Outcome expected;
  } cases[] = {
      {"success clears the stale code", run_with<Rethrowing>, succeeds, {5, kNone, "", 0}},
      {"success keeps a code stored on the way", run_with<ClearsFirst>, succeeds_with_warning, {5, kNone, "", 42}},
      {"the code is cleared before the body", run_with<ClearsFirst>, reports_code_at_start, {0, kNone, "", 0}},
      {"or not", run_with<Returning>, reports_code_at_start, {kStale, kNone, "", 0}},
      {"a coded failure is thrown on whole", run_with<Rethrowing>, fails_with_code, {kNone, 48, "kept", 48}},
      {"a coded failure gives the failure value", run_with<Returning>, fails_with_code, {kFailureValue, kNone, "", 48}},
      {"another exception is thrown on as 1", run_with<Rethrowing>, fails_otherwise, {kNone, 1, "", 1}},
      {"another exception gives the failure value", run_with<Returning>, fails_otherwise, {kFailureValue, kNone, "", 1}},
      {"another exception passes untouched", run_with<ClearsFirst>, fails_otherwise, {kNone, kPassedThrough, "", 0}},
      {"a coded failure with catch-all off", run_with<ClearsFirst>, fails_with_code, {kFailureValue, kNone, "", 48}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(c.body), c.expected) << c.what;
}

TEST(OperationFrame, BodiesWithoutResultRunToo) {
  int ran = 0;
  Bridge_IF::set_errorCode(kStale);
  // A body that returns nothing takes no failure value even with rethrow off. Success still clears
  // the stale code, and a failed body leaves its code stored.
  qv_error::run_frame<Policy<false, true, true, false>>([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
  qv_error::run_frame<Policy<false, true, true, false>>([] { qv_error::fail(53); });
  EXPECT_EQ(Bridge_IF::last_errorCode(), 53);
}

// Runs f; the code of the CommonExeption it throws (its message must be empty), or -1.
template <typename F>
int code_thrown_by(F&& f) {
  try {
    f();
  } catch (const qv_error::CommonExeption& e) {
    EXPECT_TRUE(e.message.empty());
    return e.code;
  }
  return -1;
}

TEST(FailureHelpers, FailAndCheckThrowTheCodeAndWithCodeNamesForeignFailures) {
  EXPECT_EQ(code_thrown_by([] { qv_error::fail(38); }), 38);
  // check(0) throws nothing, and any other code is thrown. with_code replaces only foreign
  // exceptions, so an inner fail keeps its own code, 55.
  EXPECT_EQ(code_thrown_by([] { qv_error::check(0); }), -1);
  EXPECT_EQ(code_thrown_by([] { qv_error::check(37); }), 37);
  EXPECT_EQ(qv_error::with_code(56, [] { return 4; }), 4);
  EXPECT_EQ(code_thrown_by([] { qv_error::with_code(56, [] { throw std::runtime_error("x"); }); }), 56);
  EXPECT_EQ(code_thrown_by([] { qv_error::with_code(56, [] { qv_error::fail(55); }); }), 55);
}

}  // namespace
