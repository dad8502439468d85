/*
 * Tests the error-code bridge both without and with a companion library: whether bridge_init binds
 * the three function pointers, how set, get, last and reset behave in each case, and what happens
 * when HOME is unset or very long. Each test clears the pointers first, because binding persists
 * across tests in one process.
 */
#include "core/errors/Bridge_IF.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testing/companion/companion_home.h"

namespace {

// The bridge binds for the life of the process; each test states which companion it wants.
void unbind() {
  Bridge_IF::_set_errorCode = nullptr;
  Bridge_IF::_reset_errorCode = nullptr;
  Bridge_IF::_get_errorCode = nullptr;
}

TEST(ErrorBridge, WithoutCompanionCodesAreDroppedButRememberedInside) {
  unbind();
  fern_test::empty_home();
  Bridge_IF::bridge_init();
  EXPECT_EQ(Bridge_IF::_get_errorCode, nullptr);
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(Bridge_IF::get_errorCode(), 0);
  EXPECT_EQ(Bridge_IF::last_errorCode(), 38);
  Bridge_IF::reset_errorCode();
  EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
}

TEST(ErrorBridge, WithCompanionCodesReadBackUntilReset) {
  unbind();
  fern_test::install_companion_home();
  Bridge_IF::bridge_init();
  ASSERT_NE(Bridge_IF::_get_errorCode, nullptr);
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(Bridge_IF::get_errorCode(), 38);
  Bridge_IF::set_errorCode(qv_error::TooFewArguments);
  EXPECT_EQ(Bridge_IF::get_errorCode(), 44);
  Bridge_IF::set_errorCode(44);
  EXPECT_EQ(Bridge_IF::get_errorCode(), 44);
  Bridge_IF::reset_errorCode();
  EXPECT_EQ(Bridge_IF::get_errorCode(), 0);
  unbind();
}

// With HOME unset, the load error reported by dlerror must begin with companion_suffix, which
// shows the bare suffix was the path tried. dlerror is called once beforehand to clear any older
// message. A 10000-character HOME must leave the bridge unbound.
TEST(ErrorBridge, UnsetHomeLooksAtTheBareSuffixAndVeryLongHomeIsSafe) {
  unbind();
  unsetenv("HOME");
  dlerror();
  Bridge_IF::bridge_init();
  const char* err = dlerror();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(std::string(err).rfind(Bridge_IF::companion_suffix, 0), 0u) << err;

  setenv("HOME", std::string(10000, 'h').c_str(), 1);
  Bridge_IF::bridge_init();
  EXPECT_EQ(Bridge_IF::_get_errorCode, nullptr);
}

}  // namespace
