// Random integers, decimals and colours, and zero-padded digits.
#include "host/numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::numeric;

// Only the shared host fixture is needed; results are checked through stored_code().
class Numbers : public fern_test::HostTest {};

// 400 draws from [-2, 2] must hit all five values, so both ends can be reached. A one-value range
// returns that value, including INT_MIN. The full int range, whose width of 2^32 does not fit in
// an int, still succeeds.
TEST_F(Numbers, IntegersCoverTheWholeClosedRange) {
  std::set<int> seen;
  for (int k = 0; k < 400; ++k) {
    int value = -99;
    ASSERT_TRUE(GetRandomNumInteger(-2, 2, &value));
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 5u);  // both bounds included
  EXPECT_EQ(GetRandomNumInteger(7, 7), 7);
  int value = 0;
  EXPECT_TRUE(GetRandomNumInteger(INT_MIN, INT_MIN, &value));
  EXPECT_EQ(value, INT_MIN);
  EXPECT_TRUE(GetRandomNumInteger(INT_MIN, INT_MAX, &value));  // the widest range is fine
  EXPECT_EQ(stored_code(), 0);
}

// Reversed bounds fail with 23 and leave the output at 42. The returning form gives 0 and stores
// the same code.
TEST_F(Numbers, IntegersInReverseOrderFailWith23) {
  int value = 42;
  EXPECT_FALSE(GetRandomNumInteger(3, 2, &value));
  EXPECT_EQ(stored_code(), 23);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(GetRandomNumInteger(3, 2), 0);
  EXPECT_EQ(stored_code(), 23);
}

// Bounds are scaled by 10^digits and cut to whole steps, so every result is a multiple of the
// step. With 0 digits, 0.5 and 1.5 become 0 and 1, and negative digit counts act like 0. 300 draws
// must reach both end steps, for example -2 and 2 for ±0.02 at two digits.
TEST_F(Numbers, DecimalsAreMultiplesOfTheScaleBetweenTheCutBounds) {
  const struct {
    double lo, hi;
    int digits;
    double step;
    double first, last;
  } cases[] = {
      {0.5, 1.5, 1, 0.1, 0.5, 1.5},
      {0.5, 1.5, 0, 1.0, 0.0, 1.0},   // the bounds are cut to 0 and 1
      {0.5, 1.5, -3, 1.0, 0.0, 1.0},  // no digits below 0
      {-0.02, 0.02, 2, 0.01, -0.02, 0.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    std::set<long long> steps;
    for (int k = 0; k < 300; ++k) {
      double value = -99.0;
      ASSERT_TRUE(GetRandomNumDouble(c.lo, c.hi, c.digits, &value));
      // The 1e-12 margin absorbs the rounding left by dividing by a decimal step.
      ASSERT_GE(value, c.first - 1e-12);
      ASSERT_LE(value, c.last + 1e-12);
      const double n = value / c.step;
      ASSERT_NEAR(n, std::round(n), 1e-9);
      steps.insert(std::llround(n));
    }
    EXPECT_EQ(*steps.begin(), std::llround(c.first / c.step));
    EXPECT_EQ(*steps.rbegin(), std::llround(c.last / c.step));
  }
}

// Scaled bounds outside int range, reversed bounds and NaN all fail with 23 and leave the output
// at 42.0. For example, 3.0 at nine digits is 3e9, above INT_MAX, and -2147483649 at zero digits
// is one below INT_MIN. The code is reset each round so a 23 must come from this call.
TEST_F(Numbers, DecimalsOutsideTheIntRangeFailWith23) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    double lo, hi;
    int digits;
  } cases[] = {
      {"ten digits", 0.0, 1.0, 10},
      {"scaled upper bound above the int range", 0.0, 3.0, 9},
      {"scaled lower bound below the int range", -2147483649.0, 0.0, 0},
      {"reverse order", 2.0, 1.0, 1},
      {"not a number", nan, 1.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double value = 42.0;
    Bridge_IF::reset_errorCode();
    EXPECT_FALSE(GetRandomNumDouble(c.lo, c.hi, c.digits, &value));
    EXPECT_EQ(stored_code(), 23);
    EXPECT_EQ(value, 42.0);
  }
  double value = 0.0;
  EXPECT_TRUE(GetRandomNumDouble(-2147483648.0, -2147483648.0, 0, &value));  // the edge itself
  EXPECT_EQ(value, -2147483648.0);
  EXPECT_TRUE(GetRandomNumDouble(2.0, 2.0, 9, &value));  // 2e9 still has an int
  EXPECT_EQ(value, 2.0);
}

// Each component lies in 0..255, and the packed value equals ColorToNative of the same three, so
// the host decides the packing. With ColorToNative hidden and the table rebound, the call fails
// with 1 and leaves color and red at -1.
TEST_F(Numbers, ColoursAreTheHostsNativeFormOfTheirComponents) {
  for (int k = 0; k < 20; ++k) {
    int color = -1, red = -1, green = -1, blue = -1;
    ASSERT_TRUE(GetRandomColor(&color, &red, &green, &blue));
    for (int component : {red, green, blue}) {
      EXPECT_GE(component, 0);
      EXPECT_LE(component, 255);
    }
    EXPECT_EQ(color, ColorToNative(red, green, blue));
  }
  fern_sim_hide("ColorToNative", 1);
  host_api::bind_all(&fern_sim_get_func);
  int color = -1, red = -1, green = -1, blue = -1;
  EXPECT_FALSE(GetRandomColor(&color, &red, &green, &blue));
  EXPECT_EQ(stored_code(), 1);
  EXPECT_EQ(color, -1);
  EXPECT_EQ(red, -1);
}

// The width counts digits only, so a minus sign goes in front of the padding: -5 at width 3
// becomes "-005". INT_MIN's ten digits get two zeros at width 12. The preset 99 must be cleared to
// 0 on success.
TEST_F(Numbers, DigitsArePaddedWithoutCountingTheSign) {
  const struct {
    int value;
    int width;
    const char* text;
  } cases[] = {
      {5, 3, "005"},
      {-5, 3, "-005"},  // four characters
      {-5, 2, "-5"},
      {1234, 2, "1234"},
      {0, 1, "0"},
      {7, 12, "000000000007"},  // widths above 9 are ordinary widths
      {INT_MIN, 12, "-002147483648"},
      {INT_MIN, 11, "-2147483648"},
      {INT_MAX, 10, "2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[32] = "untouched";
    Bridge_IF::set_errorCode(99);
    EXPECT_TRUE(FormatNumDigit(c.value, c.width, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(stored_code(), 0);
  }
}

// The size includes the terminator, so size 3 keeps two characters of "-005". With width INT_MAX
// only seven zeros fit in eight bytes, and the digit never appears. Size 0 writes nothing yet
// succeeds. Non-positive widths fail with 23 and leave the buffer alone.
TEST_F(Numbers, DigitsAreCutToTheBufferAndNeedAPositiveWidth) {
  char buffer[8] = "xxxxxxx";
  EXPECT_TRUE(FormatNumDigit(-5, 3, buffer, 3));
  EXPECT_STREQ(buffer, "-0");
  // A huge width costs only what the buffer takes.
  EXPECT_TRUE(FormatNumDigit(1, INT_MAX, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "0000000");
  std::strcpy(buffer, "keep");
  EXPECT_TRUE(FormatNumDigit(12, 4, buffer, 0));
  EXPECT_STREQ(buffer, "keep");
  for (int width : {0, -1, INT_MIN}) {
    SCOPED_TRACE(width);
    EXPECT_FALSE(FormatNumDigit(12, width, buffer, sizeof buffer));
    EXPECT_EQ(stored_code(), 23);
    EXPECT_STREQ(buffer, "keep");
  }
}

}  // namespace
