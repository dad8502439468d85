/*
 * Checks three helpers from common.h: strcpy into a caller's sized buffer, get_env, and the
 * printf-style format. It covers bounds, embedded NULs, empty variables and a failure while
 * measuring.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/utility/common.h"

namespace {

// strcpy writes at most size-1 bytes plus a NUL, so size 4 with "abcdef" gives "abc". Size 0 or a
// negative size leaves the buffer untouched, which is why buf[0] is still 'x'.
TEST(CallerBuffer, CopiesAtMostSizeMinusOneBytes) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  qv_utility::strcpy(buf, 0, "abc");
  qv_utility::strcpy(buf, -5, "abc");
  EXPECT_EQ(buf[0], 'x');
  qv_utility::strcpy(buf, 1, "abc");
  EXPECT_STREQ(buf, "");
  qv_utility::strcpy(buf, 4, "abcdef");
  EXPECT_STREQ(buf, "abc");
  // Size 3 copies the two raw bytes of é and drops "z", so strlen is 2.
  qv_utility::strcpy(buf, 3, "\xC3\xA9z");  // cut inside a UTF-8 character, by bytes
  EXPECT_EQ(std::strlen(buf), 2u);
  // STREQ compares only up to the first NUL, so the copy reads as "ab".
  qv_utility::strcpy(buf, 8, std::string("ab\0cd", 5));
  EXPECT_STREQ(buf, "ab");
}

// An unset variable and an empty one both give "", so a caller cannot tell them apart.
TEST(Environment, UnsetAndEmptyVariablesGiveEmptyText) {
  unsetenv("FERN_TEST_UNSET");
  setenv("FERN_TEST_EMPTY", "", 1);
  setenv("FERN_TEST_SET", "v", 1);
  EXPECT_EQ(qv_utility::get_env("FERN_TEST_UNSET"), "");
  EXPECT_EQ(qv_utility::get_env("FERN_TEST_EMPTY"), "");
  EXPECT_EQ(qv_utility::get_env("FERN_TEST_SET"), "v");
}

TEST(Format, FormatsCStringsAndInts) {
  EXPECT_EQ(qv_utility::format("%s-%s", "a", "b"), "a-b");
  EXPECT_EQ(qv_utility::format("UserAuxSend%d.id", 2), "UserAuxSend2.id");
  EXPECT_EQ(qv_utility::format("no placeholder"), "no placeholder");
  std::string s = "x";
  // A std::string is also accepted for %s.
  EXPECT_EQ(qv_utility::format("[%s]", s), "[x]");
}

TEST(Format, MeasuringErrorThrowsLengthError) {
  // A lone surrogate cannot be converted, so snprintf reports an error while measuring.
  EXPECT_THROW(qv_utility::format("%ls", L"\xD800"), std::length_error);
}

}  // namespace
