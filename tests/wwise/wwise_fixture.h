#pragma once
// Shared set-up of the Wwise tests: the fake authoring server of this binary, reset before
// each test, and the library's connection dropped so every test starts unconnected.
#include <gtest/gtest.h>

#include "core/errors/Bridge_IF.h"
#include "testing/waapi/fake_waapi_server.h"
#include "wwise/waapi_client.h"

namespace fern_test {

class WwiseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv_waapi_client::disconect_wwise();
    server().reset();
    Bridge_IF::reset_errorCode();
  }
  void TearDown() override { qv_waapi_client::disconect_wwise(); }

  static FakeWaapiServer& server() { return shared_fake_waapi(); }
  static int port() { return server().port(); }
  // Connects the library to the fake server and forgets the requests that took.
  void connect() {
    ASSERT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 2000), 0);
    server().clear_log();
  }
  static int stored_code() { return Bridge_IF::last_errorCode(); }
  // Runs f, which must throw qv_error::CommonExeption; returns its code (or -1).
  template <class F>
  static int thrown_code(F&& f) {
    try {
      f();
    } catch (const qv_error::CommonExeption& e) {
      EXPECT_TRUE(e.message.empty());
      return e.code;
    } catch (...) {
      return -2;
    }
    return -1;
  }
};

// The same, connected to the fake server before each test.
class ConnectedWwiseTest : public WwiseTest {
 protected:
  void SetUp() override {
    WwiseTest::SetUp();
    connect();
  }
};

}  // namespace fern_test
