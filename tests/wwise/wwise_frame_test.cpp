// The operation frame: clear on success, store and re-throw (or return 1) on failure.
#include "wwise/wwise_frame.h"

#include <functional>
#include <stdexcept>

#include "tests/wwise/wwise_fixture.h"

namespace {

namespace frame = qv_api::Wwise::frame;

class WwiseFrameTest : public fern_test::WwiseTest {};

// run returns the body's value and clears the stored code. On failure both forms store the code:
// run re-throws it, and run_host returns 1.
TEST_F(WwiseFrameTest, SuccessClearsAndFailuresAreStoredThenThrownOrTurnedIntoOne) {
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(frame::run([] { return 7; }), 7);
  EXPECT_EQ(stored_code(), 0);

  // A CommonExeption keeps its own code, while a standard exception and a thrown non-exception
  // value are both stored as 1.
  const struct {
    std::function<void()> body;
    int code;
  } failures[] = {
      {[] { throw qv_error::CommonExeption(48); }, 48},
      {[] { throw std::runtime_error("boom"); }, 1},
      {[] { throw 3; }, 1},
  };
  for (const auto& f : failures) {
    // Resetting before each form makes the stored code reflect only that call.
    Bridge_IF::reset_errorCode();
    EXPECT_EQ(thrown_code([&] { frame::run(f.body); }), f.code);
    EXPECT_EQ(stored_code(), f.code);
    Bridge_IF::reset_errorCode();
    EXPECT_EQ(frame::run_host(f.body), 1);
    EXPECT_EQ(stored_code(), f.code);
  }
  // A prior 99 shows that a successful run_host clears the stored code as well as returning 0.
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(frame::run_host([] {}), 0);
  EXPECT_EQ(stored_code(), 0);
}

}  // namespace
