// The connection and call wrappers of qv_waapi_client against the fake authoring server.
#include "wwise/waapi_client.h"

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <thread>

#include "tests/wwise/wwise_fixture.h"

namespace {

using fern_test::WwiseTest;
using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

AkJson root_query() {
  return AkJson(AkJson::Map{{"waql", AkJson(AkVariant("\"\\\""))}});
}

// Inherits the fixture's per-test disconnect, server reset and error-code reset, so each test here
// starts unconnected against a fresh fake server.
class WaapiClientTest : public WwiseTest {};

// Each successful connect sends one getInfo and copies its version year into the global; a second
// connect replaces the first connection, and a disconnect clears the client pointer but keeps the
// year.
TEST_F(WaapiClientTest, ConnectReadsTheVersionYearOfEachApplication) {
  server().set_version_year(2021);
  ASSERT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 0);
  EXPECT_EQ(qv_waapi_client::version_year, 2021);
  EXPECT_EQ(server().requests_for("ak.wwise.core.getInfo").size(), 1u);
  server().set_version_year(2024);
  ASSERT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 0);  // drops the first
  EXPECT_EQ(qv_waapi_client::version_year, 2024);
  // The server may notice the first connection closing only after a delay, so this polls up to 200
  // times 5 ms, about one second, before the count is checked.
  for (int i = 0; i < 200 && server().open_connections() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(server().open_connections(), 1);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(qv_waapi_client::waapi_client, nullptr);
  EXPECT_EQ(qv_waapi_client::version_year, 2024);  // kept after a disconnect
}

// Each failure to reach or join the server returns 35. A getInfo failure on a working connection
// returns 37. In every case the year read by the first connect survives.
TEST_F(WaapiClientTest, ConnectFailuresGiveTheirCodesAndKeepTheYear) {
  ASSERT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 0);
  const int year = qv_waapi_client::version_year;

  // Port 1 is taken to have no listener, and the short 200 ms limit keeps the attempt quick.
  EXPECT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", 1, 200), 35);  // nothing listens
  ASSERT_NE(qv_waapi_client::waapi_client, nullptr);  // the unconnected client stays
  EXPECT_FALSE(qv_waapi_client::waapi_client->IsConnected());

  server().set_no_welcome(true);
  // With no welcome from the server the handshake cannot finish, and a 1 ms limit makes the
  // attempt give up fast.
  EXPECT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1), 35);
  server().set_no_welcome(false);

  server().set_realm("realm2");
  // A server that answers for a different realm is refused like an unreachable one, with 35.
  EXPECT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 35);
  server().set_realm("realm1");

  // The year 1999 is staged only to show that it is never read, because the getInfo query that
  // would carry it is made to fail.
  server().set_version_year(1999);
  server().fail_uri("ak.wwise.core.getInfo");
  EXPECT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 37);
  EXPECT_TRUE(qv_waapi_client::waapi_client->IsConnected());  // usable despite the failed query
  EXPECT_EQ(qv_waapi_client::version_year, year);

  // A reply without "version"."year" connects and leaves the year alone.
  server().reset();
  server().set_info_reply(nlohmann::json{{"displayName", "Wwise"}});
  EXPECT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 0);
  EXPECT_EQ(qv_waapi_client::version_year, year);
}

// The limits bracket each expected wait with slack: a 1 ms limit is raised to a minimum and ends
// between 100 and 1500 ms, while 0 means five seconds and ends between 4900 and 7000 ms.
TEST_F(WaapiClientTest, TimeLimitBelowOneMeansFiveSecondsAndOneMeansTheKitMinimum) {
  server().set_no_welcome(true);
  const struct {
    int timeoutMs;
    int atLeastMs, belowMs;
  } cases[] = {{1, 100, 1500}, {0, 4900, 7000}};
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), c.timeoutMs), 35);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, c.atLeastMs) << c.timeoutMs;
    EXPECT_LT(ms, c.belowMs) << c.timeoutMs;
  }
}

// 36 means no connected client and 37 means the exchange failed. The four-argument call and
// call_set return these codes, while the two- and three-argument calls throw them.
TEST_F(WaapiClientTest, CallFormsReportNotConnectedAndCallFailures) {
  AkJson args = root_query(), options(AkJson::Type::Map), result;
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result), 36);  // no client
  EXPECT_EQ(thrown_code([&] { qv_waapi_client::call("ak.wwise.core.object.get", args); }), 36);
  EXPECT_EQ(thrown_code([&] { qv_waapi_client::call("ak.wwise.core.object.get", args, options); }), 36);
  EXPECT_EQ(qv_waapi_client::call_set("ak.wwise.core.object.setName", "topic", args, result), 36);

  connect();
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result), 0);
  EXPECT_EQ(result["return"].GetArray().size(), 1u);
  EXPECT_EQ(thrown_code([&] { qv_waapi_client::call("ak.wwise.no.such.procedure", args); }), 37);
  AkJson bad(AkJson::Map{{"waql", AkJson(AkVariant("$ where ("))}});
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", bad, options, result), 37);
  // The two-argument form hands the reply back through a pointer-like handle instead of filling a
  // result.
  auto shared = qv_waapi_client::call("ak.wwise.core.object.get", args);
  EXPECT_EQ((*shared)["return"].GetArray().size(), 1u);
  // A reply nested deeper than any real one fails its exchange like an error answer.
  server().answer_with_text("test.deep", "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
  EXPECT_EQ(qv_waapi_client::call("test.deep", args, options, result), 37);

  // call_set sends exactly what a call with empty options sends.
  server().clear_log();
  AkJson extra(AkJson::Map{{"x", AkJson(AkVariant("y"))}});
  // Although a topic and an extra map are passed, the logged request carries empty options and the
  // unchanged args, so neither of them reaches this exchange.
  EXPECT_EQ(qv_waapi_client::call_set("ak.wwise.core.object.get", "ak.wwise.core.object.nameChanged", args, result, extra),
            0);
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].options, nlohmann::json::object());
  EXPECT_EQ(log[0].args, nlohmann::json({{"waql", "\"\\\""}}));

  qv_waapi_client::disconect_wwise();
  server().clear_log();
  // After a disconnect the call fails with 36 locally, and the zero count on the next line shows
  // that nothing reached the server.
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result), 36);
  EXPECT_EQ(server().request_count(), 0u);
}

// JSON text is UTF-8: other bytes anywhere in a request fail the call with 37 before anything
// is sent, and the connection serves on.
TEST_F(WaapiClientTest, TextThatIsNotUtf8AnywhereInARequestFailsWith37AndSendsNothing) {
  connect();
  auto text = [](const char* t) { return AkJson(AkVariant(t)); };
  auto map = [](AkJson::Map members) { return AkJson(std::move(members)); };
  const AkJson none(AkJson::Type::Map);
  // Each case puts bytes that are not valid UTF-8 in a different part of the request: the WAQL, a
  // value, a key, a nested text, an option, an option value or the procedure name.
  const struct {
    const char* where;
    const char* uri;
    AkJson args, options;
  } cases[] = {
      {"WAQL", "ak.wwise.core.object.get", map({{"waql", text("$ from object \"\xFF\xFE\"")}}), none},
      {"a property value", "ak.wwise.core.object.setProperty",
       map({{"object", text("\\")}, {"property", text("Comment")}, {"value", text("caf\xE9")}}), none},
      {"a key", "ak.wwise.core.object.create",
       map({{"parent", text("\\")}, {"type", text("Folder")}, {"name", text("x")}, {"@Comment\xFF", text("x")}}), none},
      {"a nested text", "ak.wwise.core.object.create",
       map({{"parent", text("\\")}, {"children", AkJson(AkJson::Array{map({{"name", text("\xED\xA0\x80")}})})}}),
       none},
      {"an option", "ak.wwise.core.object.get", root_query(),
       map({{"return", AkJson(AkJson::Array{text("name"), text("\xC0\x80")})}})},
      {"an option value", "ak.wwise.core.object.get", root_query(),
       map({{"return", AkJson(AkJson::Array{text("name")})}, {"language", text("English\xF0")}})},
      {"the procedure", "ak.wwise.core.getInfo\xFF", none, none},
  };
  for (const auto& c : cases) {
    AkJson args = c.args, options = c.options, result;
    EXPECT_EQ(qv_waapi_client::call(c.uri, args, options, result), 37) << c.where;
  }
  // No case reached the server, so the encoding check runs before sending.
  EXPECT_EQ(server().request_count(), 0u);
  AkJson args = root_query(), options(AkJson::Type::Map), result;
  // A valid call right afterwards succeeds, showing that the refused requests left the connection
  // usable.
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result), 0);
}

TEST_F(WaapiClientTest, WaitingCallFailsWith37WhenConnectionIsLostOrClosedElsewhere) {
  connect();
  server().drop_connection_on("ak.wwise.core.object.get");
  AkJson args = root_query(), options(AkJson::Type::Map), result;
  // The server drops the link mid-call, so the waiting call gets 37. The client then counts as
  // disconnected, and the next call gets 36 without being sent.
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result), 37);
  EXPECT_EQ(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result), 36);  // dropped now

  server().reset();
  server().never_answer("ak.wwise.core.object.get");
  connect();
  // The call runs on another thread because the server never answers, so it blocks until something
  // ends the wait.
  auto waiting = std::async(std::launch::async, [&] {
    AkJson r;
    AkJson a = root_query(), o(AkJson::Type::Map);
    return qv_waapi_client::call("ak.wwise.core.object.get", a, o, r);
  });
  while (server().request_count() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);  // waits while alive
  // A disconnect from another thread must wake the blocked call, which then returns 37 within the
  // 5 s allowance.
  qv_waapi_client::disconect_wwise();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 37);
}

// Signed integers up to 32 bits become int, a 64-bit integer and both float sizes become double,
// and bool and text keep their kinds. Null, unsigned integers and GUIDs become a null void
// pointer.
TEST_F(WaapiClientTest, ReplyScalarsBecomeVarTypes) {
  struct Case {
    AkVariant in;
    varType out;
  };
  // 5000000000 does not fit in 32 bits, and the case expects it back as the double 5000000000.0.
  const Case cases[] = {
      {AkVariant(int8_t{-3}), varType(-3)},
      {AkVariant(int16_t{300}), varType(300)},
      {AkVariant(int32_t{-70000}), varType(-70000)},
      {AkVariant(int64_t{5000000000}), varType(5000000000.0)},
      {AkVariant(0.5f), varType(0.5)},
      {AkVariant(2.25), varType(2.25)},
      {AkVariant(true), varType(true)},
      {AkVariant("text"), varType(std::string("text"))},
      {AkVariant(), varType(static_cast<void*>(nullptr))},
      {AkVariant(uint32_t{7}), varType(static_cast<void*>(nullptr))},
      {AkVariant(uint8_t{7}), varType(static_cast<void*>(nullptr))},
      {AkVariant(uint64_t{7}), varType(static_cast<void*>(nullptr))},
      {AkVariant::MakeGuid("{00000000-0000-0000-0000-000000000001}"), varType(static_cast<void*>(nullptr))},
  };
  for (const auto& c : cases) {
    AkVariant in = c.in;
    EXPECT_EQ(qv_waapi_client::to_varType(in), c.out) << static_cast<int>(c.in.GetType());
  }
}

// int maps to Int32, double to Real64 and bool to Bool. Text is cut at its first NUL, and every
// pointer kind becomes Bool: 1 when non-null and 0 when null.
TEST_F(WaapiClientTest, VarTypesBecomeRequestScalars) {
  using K = AkVariant::Type;
  // The address only needs to be non-null; the expected result for it is Bool 1.
  auto* item = reinterpret_cast<MediaItem*>(0x10);
  struct Case {
    varType in;
    K kind;
    double number;
    std::string text;
  };
  const Case cases[] = {
      {varType(3), K::Int32, 3, ""},
      {varType(3.0), K::Real64, 3, ""},
      {varType(true), K::Bool, 1, ""},
      {varType(std::string("a\0b", 3)), K::String, 0, "a"},  // a C text: ends at the NUL
      {varType(item), K::Bool, 1, ""},
      {varType(static_cast<MediaItem*>(nullptr)), K::Bool, 0, ""},
      {varType(static_cast<void*>(nullptr)), K::Bool, 0, ""},
      {varType(reinterpret_cast<MediaTrack*>(0x20)), K::Bool, 1, ""},
  };
  for (const auto& c : cases) {
    const AkVariant v = qv_waapi_client::to_AkVariant(c.in);
    EXPECT_EQ(v.GetType(), c.kind) << c.in.index();
    // The numeric reading of a Bool is 1 or 0 and that of a string is 0, so one field checks every
    // kind; GetString is empty for all non-text cases.
    EXPECT_EQ(v.GetReal64(), c.number) << c.in.index();
    EXPECT_EQ(v.GetString(), c.text) << c.in.index();
  }
}

}  // namespace
