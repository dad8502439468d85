// The host functions on the connection: connect, disconnect, project name.
#include <cstring>
#include <optional>

#include "wwise/Wwise.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace qv_api::Wwise;

class WwiseConnectionTest : public fern_test::WwiseTest {};

// Setting 99 first proves that the 0 read afterwards was written by the successful connect, not
// left over from an earlier test.
TEST_F(WwiseConnectionTest, ConnectClearsTheCodeAndFailedConnectStoresIt) {
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_Connect("127.0.0.1", port(), 1000), 0);
  EXPECT_EQ(stored_code(), 0);

  // Nothing listens on port 1, so this connect fails within its 200 timeout and stores 35; the
  // client is then disconnected, so the project-name call below fails with 36 and leaves the
  // buffer as it was.
  EXPECT_EQ(Wwise_Connect("127.0.0.1", 1, 200), 1);
  EXPECT_EQ(stored_code(), 35);
  char name[64] = "untouched";
  EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 1);  // 36 until a connect succeeds
  EXPECT_EQ(stored_code(), 36);
  EXPECT_STREQ(name, "untouched");

  // The socket connects, but refusing getInfo makes the whole connect return 1 with 37, so a
  // connect counts as successful only once getInfo answers.
  server().fail_uri("ak.wwise.core.getInfo");
  EXPECT_EQ(Wwise_Connect("127.0.0.1", port(), 1000), 1);
  EXPECT_EQ(stored_code(), 37);
}

TEST_F(WwiseConnectionTest, DisconnectAlwaysSucceedsAndLaterOperationsSendNothing) {
  Bridge_IF::set_errorCode(99);
  // With no connection open, disconnect still returns 0 and resets the stored code from 99 to 0.
  EXPECT_EQ(Wwise_Disconnect(), 0);  // nothing to disconnect
  EXPECT_EQ(stored_code(), 0);
  ASSERT_EQ(Wwise_Connect("127.0.0.1", port(), 1000), 0);
  EXPECT_EQ(Wwise_Disconnect(), 0);
  // The log is cleared after the disconnect, so the zero request count below covers only the
  // failed project-name call: it fails locally with 36 and sends nothing.
  server().clear_log();
  char name[64];
  EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 1);
  EXPECT_EQ(stored_code(), 36);
  EXPECT_EQ(server().request_count(), 0u);
  ASSERT_EQ(Wwise_Connect("127.0.0.1", port(), 1000), 0);  // and a reconnect works
  EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 0);
  EXPECT_STREQ(name, "FernDemo");
}

TEST_F(WwiseConnectionTest, ProjectNameAsksForTheRootByPathAndCopiesIntoTheBuffer) {
  connect();
  Bridge_IF::set_errorCode(99);
  char name[64];
  EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 0);
  EXPECT_STREQ(name, "FernDemo");
  EXPECT_EQ(stored_code(), 0);
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].uri, "ak.wwise.core.object.get");
  // The C++ literal is the four characters `"\"`, the root path in quotes, and the options ask for
  // the name only.
  EXPECT_EQ(log[0].args, nlohmann::json({{"waql", "\"\\\""}}));
  EXPECT_EQ(log[0].options, nlohmann::json::parse(R"({"return":["name"]})"));

  // A size of 0 or a negative size leaves all eight tildes in place; size 1 writes only the
  // terminator; size 4 truncates to "Fer" plus terminator; size 9 fits "FernDemo" plus terminator.
  // Every case still returns 0.
  const struct {
    int size;
    const char* expected;
  } cases[] = {{0, "~~~~~~~~"}, {-5, "~~~~~~~~"}, {1, ""}, {4, "Fer"}, {9, "FernDemo"}};
  for (const auto& c : cases) {
    char buffer[9];
    std::memset(buffer, '~', sizeof(buffer));
    // The buffer ends in a terminator, so EXPECT_STREQ can compare the untouched tildes.
    buffer[8] = '\0';
    EXPECT_EQ(Wwise_GetProjectName(buffer, c.size), 0) << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.size;
  }
}

TEST_F(WwiseConnectionTest, ProjectNameWithoutAProjectFailsWith38) {
  connect();
  // An empty return array yields 38 and leaves the buffer unchanged, while a refused request
  // yields 37.
  server().answer_with("ak.wwise.core.object.get", nlohmann::json::parse(R"({"return":[]})"));
  char name[16] = "untouched";
  EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 1);
  EXPECT_EQ(stored_code(), 38);
  EXPECT_STREQ(name, "untouched");
  server().fail_uri("ak.wwise.core.object.get");
  EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 1);
  EXPECT_EQ(stored_code(), 37);
}

TEST_F(WwiseConnectionTest, ProjectNameOfAReplyWithoutAnArrayOfObjectsFailsWith37AndTheNextOneServes) {
  connect();
  // None of these replies is an array made only of objects. The last one shows that a valid first
  // element is not enough when a later element is not an object.
  const std::optional<nlohmann::json> replies[] = {
      std::nullopt,  // a result without arguments
      nlohmann::json::object(),
      nlohmann::json::parse(R"({"return":5})"),
      nlohmann::json::parse(R"({"return":{"name":"FernDemo"}})"),
      nlohmann::json::parse(R"({"return":[5]})"),
      nlohmann::json::parse(R"({"return":[{"name":"FernDemo"},"x"]})"),
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply ? reply->dump() : "no arguments");
    server().answer_with("ak.wwise.core.object.get", reply);
    char name[16] = "untouched";
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 1);
    EXPECT_EQ(stored_code(), 37);
    EXPECT_STREQ(name, "untouched");
    // Reset restores the normal answer without reconnecting, so the success that follows shows the
    // failed reply did not drop the connection.
    server().reset();  // the project answers again, on the same connection
    EXPECT_EQ(Wwise_GetProjectName(name, sizeof(name)), 0);
    EXPECT_STREQ(name, "FernDemo");
    EXPECT_EQ(stored_code(), 0);
  }
}

}  // namespace
