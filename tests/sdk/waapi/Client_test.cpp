// The kit's client against the fake authoring server: joining the realm, calls with every
// reply kind, the wire form of a call, and what happens to waiting calls when the
// connection goes away.
#include "sdk/waapi/Client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <iterator>
#include <string>
#include <limits>
#include <thread>

#include "testing/waapi/fake_waapi_server.h"

namespace {

using AK::WwiseAuthoringAPI::AkJson;
using AK::WwiseAuthoringAPI::AkVariant;
using AK::WwiseAuthoringAPI::Client;
using Kind = AkVariant::Type;

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous test's connections end on the server's side a moment after the client let
    // them go: wait for that, so none of their late close frames is counted in this test.
    for (int i = 0; i < 400 && server().open_connections() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server().reset();
  }
  static fern_test::FakeWaapiServer& server() { return fern_test::shared_fake_waapi(); }
  bool connect(Client& c, int timeoutMs = 1000) { return c.Connect("127.0.0.1", server().port(), nullptr, timeoutMs); }

  static AkJson waql(const char* text) { return AkJson(AkJson::Map{{"waql", AkJson(AkVariant(text))}}); }
  static AkJson returning(std::initializer_list<const char*> keys) {
    AkJson::Array a;
    for (const char* k : keys) a.push_back(AkJson(AkVariant(k)));
    return AkJson(AkJson::Map{{"return", AkJson(std::move(a))}});
  }
};

TEST_F(ClientTest, JoinsTheRealmAndCallsAProcedure) {
  Client c;
  EXPECT_FALSE(c.IsConnected());
  ASSERT_TRUE(connect(c));
  EXPECT_TRUE(c.IsConnected());
  EXPECT_EQ(server().subprotocol_requested(), "wamp.2.json");
  AkJson result;
  ASSERT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(AkJson::Type::Map), AkJson(AkJson::Type::Map), result));
  EXPECT_EQ(result["version"]["year"].GetVariant().GetInt32(), 2023);
  EXPECT_EQ(result["version"]["year"].GetVariant().GetType(), Kind::Int32);
  c.Disconnect();
  EXPECT_FALSE(c.IsConnected());
}

TEST_F(ClientTest, ConnectFailsOnRefusedPortSilentServerAndWrongRealm) {
  Client refused;
  EXPECT_FALSE(refused.Connect("127.0.0.1", 1, nullptr, 200));
  EXPECT_FALSE(refused.IsConnected());

  server().set_no_welcome(true);
  Client silent;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(silent.Connect("127.0.0.1", server().port(), nullptr, 1));  // waits the 100 ms minimum
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(100));
  EXPECT_LT(waited, std::chrono::seconds(2));
  EXPECT_FALSE(silent.IsConnected());

  server().set_no_welcome(false);
  server().set_realm("another");
  Client aborted;
  EXPECT_FALSE(connect(aborted, 3000));
  EXPECT_FALSE(aborted.IsConnected());
}

TEST_F(ClientTest, CallPutsOptionsInWampOptionsAndArgumentsInKeywordArguments) {
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson args(AkJson::Map{{"waql", AkJson(AkVariant("$ from object \"\\Actor-Mixer Hierarchy\""))},
                          {"n", AkJson(AkVariant(int32_t{3}))},
                          {"r", AkJson(AkVariant(3.0))},
                          {"b", AkJson(AkVariant(true))},
                          {"list", AkJson(AkJson::Array{AkJson(AkVariant("x"))})}});
  AkJson result;
  ASSERT_TRUE(c.Call("ak.wwise.core.object.get", args, returning({"id", "name"}), result));
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].uri, "ak.wwise.core.object.get");
  EXPECT_EQ(log[0].options, nlohmann::json::parse(R"({"return":["id","name"]})"));
  EXPECT_EQ(log[0].args["waql"], "$ from object \"\\Actor-Mixer Hierarchy\"");
  EXPECT_TRUE(log[0].args["n"].is_number_integer());
  EXPECT_TRUE(log[0].args["r"].is_number_float());
  EXPECT_EQ(log[0].args["r"], 3.0);
  EXPECT_EQ(log[0].args["b"], true);
  EXPECT_EQ(log[0].args["list"], nlohmann::json::array({"x"}));
  ASSERT_EQ(result["return"].GetArray().size(), 1u);
  EXPECT_EQ(result["return"].GetArray()[0]["name"].GetVariant().GetString(), "Actor-Mixer Hierarchy");
}

TEST_F(ClientTest, ReplyNumbersAreTypedByTheirRange) {
  server().answer_with("test.numbers", nlohmann::json::parse(R"({
      "i": 7, "neg": -2147483648, "u": 3000000000, "big": 5000000000, "bigneg": -5000000000,
      "real": 3.0, "frac": 0.25, "t": true, "s": "text", "nothing": null})"));
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  ASSERT_TRUE(c.Call("test.numbers", AkJson(), AkJson(), r));
  const struct {
    const char* key;
    Kind kind;
  } cases[] = {{"i", Kind::Int32},     {"neg", Kind::Int32},   {"u", Kind::UInt32}, {"big", Kind::Int64},
               {"bigneg", Kind::Int64}, {"real", Kind::Real64}, {"frac", Kind::Real64}, {"t", Kind::Bool},
               {"s", Kind::String},    {"nothing", Kind::None}};
  for (const auto& c2 : cases) EXPECT_EQ(r[c2.key].GetVariant().GetType(), c2.kind) << c2.key;
  EXPECT_EQ(r["u"].GetVariant().GetUInt32(), 3000000000u);
  EXPECT_EQ(r["big"].GetVariant().GetInt64(), 5000000000ll);
  EXPECT_EQ(r["real"].GetVariant().GetReal64(), 3.0);
}

TEST_F(ClientTest, ResultWithoutKeywordArgumentsLeavesResultEmpty) {
  server().answer_with("test.bare", std::nullopt);
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  ASSERT_TRUE(c.Call("test.bare", AkJson(), AkJson(), r));
  EXPECT_TRUE(r.IsEmpty());
}

TEST_F(ClientTest, ErrorAnswersAndUnknownProceduresFailTheCall) {
  server().fail_uri("ak.wwise.core.getInfo");
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  EXPECT_FALSE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
  EXPECT_FALSE(c.Call("ak.wwise.no.such.thing", AkJson(), AkJson(), r));
  EXPECT_FALSE(c.Call("ak.wwise.core.object.get", waql("$ from where"), AkJson(), r));
  EXPECT_TRUE(c.IsConnected());  // an error answer is no lost connection
  EXPECT_TRUE(c.Call("ak.wwise.core.object.get", waql("\"\\\""), AkJson(), r));
}

// NaN, infinity and text that is not UTF-8 (in a value, a key, an option or the procedure).
TEST_F(ClientTest, ValueThatJsonCannotCarryFailsWithoutSendingAnything) {
  Client c;
  ASSERT_TRUE(connect(c));
  auto setting = [](AkVariant value) {
    return AkJson(AkJson::Map{{"object", AkJson(AkVariant("\\"))}, {"value", AkJson(std::move(value))}});
  };
  const struct {
    const char* uri;
    AkJson args, options;
  } cases[] = {
      {"ak.wwise.core.object.setProperty", setting(AkVariant(std::nan(""))), AkJson()},
      {"ak.wwise.core.object.setProperty", setting(AkVariant(std::numeric_limits<double>::infinity())), AkJson()},
      {"ak.wwise.core.object.setProperty", setting(AkVariant("\xFF\xFE\xFD")), AkJson()},
      {"ak.wwise.core.object.setProperty", AkJson(AkJson::Map{{"\xFF", AkJson(AkVariant("\\"))}}), AkJson()},
      {"ak.wwise.core.object.get", waql("\"\\\""), returning({"name", "\xE3\x81"})},
      {"ak.wwise.core.getInfo\xFF", AkJson(), AkJson()},
  };
  for (const auto& bad : cases) {
    AkJson r;
    EXPECT_FALSE(c.Call(bad.uri, bad.args, bad.options, r)) << &bad - cases;
  }
  EXPECT_EQ(server().request_count(), 0u);
  EXPECT_TRUE(c.IsConnected());
  AkJson r;
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
}

TEST_F(ClientTest, AnswersPingsAndReassemblesFragmentedReplies) {
  server().set_ping_before_reply(true);
  server().set_fragment_size(7);
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  ASSERT_TRUE(c.Call("ak.wwise.core.object.get", waql("$ from type Sound"), returning({"name", "path"}), r));
  EXPECT_EQ(r["return"].GetArray().size(), 6u);
  ASSERT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
  EXPECT_EQ(r["version"]["year"].GetVariant().GetInt32(), 2023);
  for (int i = 0; i < 100 && server().pongs_received() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(server().pongs_received(), 2);
}

TEST_F(ClientTest, WaitingCallEndsWhenTheConnectionIsCut) {
  server().drop_connection_on("ak.wwise.core.getInfo");
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  EXPECT_FALSE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
  EXPECT_FALSE(c.IsConnected());
  EXPECT_FALSE(c.Call("ak.wwise.core.object.get", waql("\"\\\""), AkJson(), r));  // nothing is sent any more
  EXPECT_EQ(server().request_count(), 1u);
}

TEST_F(ClientTest, WaitingCallEndsWhenTheServerClosesOrDisconnectIsCalledElsewhere) {
  server().never_answer("ak.wwise.core.getInfo");
  for (bool serverSide : {true, false}) {
    Client c;
    ASSERT_TRUE(connect(c));
    auto waiting = std::async(std::launch::async, [&] {
      AkJson r;
      return c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r);
    });
    while (server().requests_for("ak.wwise.core.getInfo").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (serverSide) {
      server().close_connections();
    } else {
      c.Disconnect();
    }
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready) << serverSide;
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(c.IsConnected());
    server().clear_log();
  }
}

TEST_F(ClientTest, CallWithTimeLimitGivesUpAndLaterAnswersAreIgnored) {
  server().never_answer("ak.wwise.core.getInfo");
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  EXPECT_FALSE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r, 50));
  EXPECT_TRUE(c.IsConnected());
  EXPECT_TRUE(c.Call("ak.wwise.core.object.get", waql("\"\\\""), returning({"name"}), r, 2000));
  EXPECT_EQ(r["return"].GetArray()[0]["name"].GetVariant().GetString(), "FernDemo");
}

TEST_F(ClientTest, ReconnectsAfterDisconnectAndDisconnectDisconnectedIsHarmless) {
  Client c;
  c.Disconnect();
  ASSERT_TRUE(connect(c));
  c.Disconnect();
  c.Disconnect();
  ASSERT_TRUE(connect(c));
  ASSERT_TRUE(connect(c));  // connecting again drops the first connection
  AkJson r;
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
  EXPECT_EQ(server().hellos_received(), 3);
}

TEST_F(ClientTest, ManyThreadsCallAtOnceAndEachGetsItsOwnAnswer) {
  Client c;
  ASSERT_TRUE(connect(c));
  std::vector<std::future<bool>> calls;
  const char* names[] = {"Hello_Long", "Goodbye", "Footstep_01", "Footstep_02"};
  for (int t = 0; t < 4; ++t) {
    calls.push_back(std::async(std::launch::async, [&, t] {
      for (int i = 0; i < 25; ++i) {
        std::string q = std::string("$ from type Sound where name = \"") + names[t] + "\"";
        AkJson r;
        if (!c.Call("ak.wwise.core.object.get", waql(q.c_str()), returning({"name"}), r)) return false;
        if (r["return"].GetArray().size() != 1 || r["return"].GetArray()[0]["name"].GetVariant().GetString() != names[t]) {
          return false;
        }
      }
      return true;
    }));
  }
  for (auto& f : calls) EXPECT_TRUE(f.get());
}

// Calls from several threads while another thread keeps disconnecting and reconnecting: every
// call ends (true or false), none hangs, and the client is usable afterwards.
TEST_F(ClientTest, CallsRacingDisconnectAndReconnectAllEnd) {
  Client c;
  ASSERT_TRUE(connect(c));
  std::atomic<bool> stop{false};
  std::vector<std::future<int>> callers;
  for (int t = 0; t < 3; ++t) {
    callers.push_back(std::async(std::launch::async, [&] {
      int ended = 0;
      while (!stop) {
        AkJson r;
        c.Call("ak.wwise.core.object.get", waql("\"\\\""), returning({"name"}), r);
        ++ended;
      }
      return ended;
    }));
  }
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c.Disconnect();
    if (!connect(c)) {
      ADD_FAILURE() << "reconnect " << i;
      break;
    }
  }
  stop = true;
  for (auto& f : callers) {
    ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_GT(f.get(), 0);
  }
  AkJson r;
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
}

std::string nested_arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A reply nested far deeper than any real one must not make the receiving thread recurse
// until its stack runs out; the call it answers fails, and so does nothing else.
TEST_F(ClientTest, DeeplyNestedRepliesFailTheirCallAndLeaveTheConnectionUsable) {
  const std::string deep = "{\"x\":" + nested_arrays(1000000) + "}";
  server().answer_with_text("test.deep", deep);
  server().answer_with_text("test.shallow", "{\"x\":" + nested_arrays(25) + "}");
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  EXPECT_FALSE(c.Call("test.deep", AkJson(), AkJson(), r));
  EXPECT_TRUE(c.IsConnected());
  ASSERT_TRUE(c.Call("test.shallow", AkJson(), AkJson(), r));
  EXPECT_TRUE(r["x"].IsArray());
  // Also an answer to a call nobody made is never taken in.
  server().push_message("[50,987654321,{},[]," + deep + "]");
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
  EXPECT_EQ(r["version"]["year"].GetVariant().GetInt32(), 2023);
}

// A reply larger than the message limit fails its call at once, whether it comes in one
// frame or is gathered from continuation frames; what fits still arrives.
TEST_F(ClientTest, OversizedRepliesFailTheirCallAndLeaveTheConnectionUsable) {
  const size_t limit = 64 * 1024;
  server().answer_with_text("test.big", "{\"s\":\"" + std::string(limit + 10, 'x') + "\"}");
  server().answer_with_text("test.fits", "{\"s\":\"" + std::string(limit - 100, 'y') + "\"}");
  for (size_t fragment : {size_t{0}, size_t{4096}}) {
    server().set_fragment_size(fragment);
    Client c;
    c.SetMaxMessageSize(limit);
    ASSERT_TRUE(connect(c));
    AkJson r;
    EXPECT_FALSE(c.Call("test.big", AkJson(), AkJson(), r)) << fragment;
    EXPECT_TRUE(c.IsConnected());
    ASSERT_TRUE(c.Call("test.fits", AkJson(), AkJson(), r)) << fragment;
    EXPECT_EQ(r["s"].GetVariant().GetString().size(), limit - 100);
    EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r)) << fragment;
  }
}

TEST_F(ClientTest, RealsInRepliesArriveExactlyAsWritten) {
  const double reals[] = {6.666666666666666e57, 1e-190, 0.1, 0.30000000000000004, 2.2250738585072014e-308,
                          5e-324, 1.7976931348623157e308, 123456789.12345678, -96.30000000000001};
  nlohmann::json reply = nlohmann::json::array();
  for (double d : reals) reply.push_back(d);
  server().answer_with("test.reals", nlohmann::json{{"r", reply}});
  Client c;
  ASSERT_TRUE(connect(c));
  AkJson r;
  ASSERT_TRUE(c.Call("test.reals", AkJson(), AkJson(), r));
  const auto& got = r["r"].GetArray();
  ASSERT_EQ(got.size(), std::size(reals));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].GetVariant().GetReal64(), reals[i]) << reals[i];
}

// Texts on which a full-precision rapidjson read crashes the receiving thread or makes up a
// value: each arrives correctly rounded, in a reply and in a message nobody waits for alike.
TEST_F(ClientTest, RealsRapidjsonMisreadsArriveCorrectlyRounded) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1.1111111111111e-338", 0.0},
      {"6.0222224433344e-338", 0.0},
      {"0e300", 0.0},
      {"6.0222224433344e-330", 0.0},
      {"1.8e308", inf},
      {"10000000000000000000000000000000000000000e308", inf},
      {"50808e308", inf},
  };
  std::string reply = "{\"r\":[";
  for (const auto& c : cases) reply += std::string(c.text) + (&c == std::end(cases) - 1 ? "]}" : ",");
  server().answer_with_text("test.reals", reply);
  Client c;
  ASSERT_TRUE(connect(c));
  server().push_message("[50,987654321,{},[]," + reply + "]");
  AkJson r;
  ASSERT_TRUE(c.Call("test.reals", AkJson(), AkJson(), r));
  const auto& got = r["r"].GetArray();
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].GetVariant().GetType(), Kind::Real64) << cases[i].text;
    EXPECT_EQ(got[i].GetVariant().GetReal64(), cases[i].expected) << cases[i].text;
  }
  EXPECT_TRUE(c.IsConnected());
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));

  // A number rapidjson refuses as too big fails its whole reply; the connection stays usable.
  server().answer_with_text("test.refused", "{\"r\":[1e400]}");
  server().push_message("[50,987654321,{},[],{\"r\":[-1e400]}]");
  EXPECT_FALSE(c.Call("test.refused", AkJson(), AkJson(), r, 2000));
  EXPECT_TRUE(c.IsConnected());
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r));
}

// One thread's Disconnect waits for the old connection's receiving thread, still busy with
// the end of that connection (here: its disconnect handler), while another thread connects.
// When the old connection is done at last, that must not end the new one.
TEST_F(ClientTest, AnOldConnectionEndingLateNeverEndsTheNewOne) {
  Client c;
  std::atomic<bool> handler_running{false};
  ASSERT_TRUE(c.Connect("127.0.0.1", server().port(), [&] {
    handler_running = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }, 1000));
  server().push_message("[6,{},\"wamp.close.system_shutdown\"]");  // the server says goodbye
  while (!handler_running) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::thread disconnecting([&] { c.Disconnect(); });
  // Disconnect has sent its close frame and now waits for the old receiving thread.
  for (int i = 0; i < 400 && server().closes_received() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(server().closes_received(), 1);
  EXPECT_TRUE(connect(c, 3000));
  disconnecting.join();
  EXPECT_TRUE(c.IsConnected());
  AkJson r;
  EXPECT_TRUE(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r, 3000));
}

// Disconnect on one thread while another connects: whichever comes last decides, and the
// client's own view then agrees with the server's. An old connection's end must never mark
// the new one closed.
TEST_F(ClientTest, ConnectAndDisconnectOnTwoThreadsLeaveOneConsistentState) {
  auto server_sees = [&](int expected) {
    for (int i = 0; i < 400 && server().open_connections() != expected; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return server().open_connections();
  };
  ASSERT_EQ(server_sees(0), 0);
  server().set_fragment_size(16);
  for (int round = 0; round < 25; ++round) {
    Client c;
    ASSERT_TRUE(connect(c));
    std::thread disconnecting([&] { c.Disconnect(); });
    std::thread connecting([&] {
      AkJson r;
      if (connect(c)) c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r, 2000);
    });
    disconnecting.join();
    connecting.join();
    const bool connected = c.IsConnected();
    ASSERT_EQ(server_sees(connected ? 1 : 0), connected ? 1 : 0) << "round " << round;
    AkJson r;
    EXPECT_EQ(c.Call("ak.wwise.core.getInfo", AkJson(), AkJson(), r, 2000), connected) << "round " << round;
    c.Disconnect();
    ASSERT_EQ(server_sees(0), 0);
  }
}

}  // namespace
