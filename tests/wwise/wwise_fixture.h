#pragma once
// Shared set-up of the Wwise tests: the fake authoring server of this binary, reset before
// each test, and the library's connection dropped so every test starts unconnected.
#include <gtest/gtest.h>

#include <utility>

#include "core/errors/Bridge_IF.h"
#include "testing/waapi/fake_waapi_server.h"
#include "tests/thrown_code.h"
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
  template <class F>
  static int thrown_code(F&& f) {
    return fern_test::thrown_code(std::forward<F>(f));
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
