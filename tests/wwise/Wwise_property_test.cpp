// Reads of one object: single properties in all their forms, the fixed property list,
// existence and enumeration names, each checked against what reached the server.
#include <cmath>

#include "wwise/Wwise.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::demo;

using namespace qv_api::Wwise;
using nlohmann::json;

// Path form of the same object as kHello; reading by this path still returns kHello as the
// object's ID, as the property-list test checks.
const char* const kHelloPath = "\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Hello";

using WwisePropertyTest = fern_test::ConnectedWwiseTest;

// Each case reads one property through the full form. The call returns 0, writes a varType of the
// reply's own kind (double, integer, bool or string, or a null pointer for a reference to nothing
// and for JSON null) and resets the stored code.
TEST_F(WwisePropertyTest, ReadsEachKindOfValue) {
  const struct {
    const char* item;
    const char* property;
    varType expected;
  } cases[] = {
      {kHello, "Volume", varType(-3.5)},
      {kHello, "Pitch", varType(100)},
      {kHello, "IsStreamingEnabled", varType(true)},
      {kHello, "name", varType(std::string("Hello"))},
      {kHelloPath, "OutputBus", varType(std::string(kSfxBus))},          // a reference: its identifier
      {kHello, "Attenuation", varType(static_cast<void*>(nullptr))},     // a reference to nothing
      {kHello, "Comment", varType(static_cast<void*>(nullptr))},         // JSON null
      {kHello, "parent", varType(std::string(kVoices))},
  };
  for (const auto& c : cases) {
    // A nonzero code is set first, so a stored 0 afterwards shows the successful call wrote it
    // rather than leaving an old value.
    Bridge_IF::set_errorCode(99);
    varType value = 0;
    EXPECT_EQ(Wwise_GetProperty(c.item, c.property, value, ""), 0) << c.property;
    EXPECT_EQ(value, c.expected) << c.property;
    EXPECT_EQ(stored_code(), 0) << c.property;
  }
}

// Reals of a reply arrive correctly rounded: too small as 0, too large as infinity.
TEST_F(WwisePropertyTest, RealsOfTheReplyArriveCorrectlyRounded) {
  // Each text is spliced into a raw reply, so the JSON reader itself parses and rounds the number.
  const struct {
    const char* text;
    double expected;
  } cases[] = {{"6.0222224433344e-330", 0.0},
               {"2.4703282292062328e-324", 4.9406564584124654e-324},
               {"1.8e308", HUGE_VAL}};
  // 6.0222224433344e-330 lies below half the smallest subnormal double (about 4.94e-324) and
  // becomes 0. 2.4703282292062328e-324 lies just above that half and rounds up to the smallest
  // subnormal. 1.8e308 exceeds the largest double (about 1.797e308) and becomes infinity.
  for (const auto& c : cases) {
    server().answer_with_text("ak.wwise.core.object.get", std::string("{\"return\":[{\"Volume\":") + c.text + "}]}");
    varType value = 0;
    EXPECT_EQ(Wwise_GetProperty(kHello, "Volume", value, ""), 0) << c.text;
    EXPECT_EQ(value, varType(c.expected)) << c.text;
  }
  // A number the JSON reader refuses as too big fails the reply with 37, and the next call is
  // answered.
  server().answer_with_text("ak.wwise.core.object.get", "{\"return\":[{\"Volume\":1e400}]}");
  // Starting as a string lets the check below show that the refused reply left the value
  // untouched.
  varType value = std::string("kept");
  EXPECT_EQ(thrown_code([&] { Wwise_GetProperty(kHello, "Volume", value, ""); }), 37);
  EXPECT_EQ(value, varType(std::string("kept")));
  // A normal answer right after the refusal shows the failed reply did not stop later calls.
  server().answer_with_text("ak.wwise.core.object.get", "{\"return\":[{\"Volume\":-3.5}]}");
  EXPECT_EQ(Wwise_GetProperty(kHello, "Volume", value, ""), 0);
  EXPECT_EQ(value, varType(-3.5));
}

TEST_F(WwisePropertyTest, SendsTheObjectQueryAndTheLanguageOnlyWhenGiven) {
  varType value = 0;
  Wwise_GetProperty(kHello, "Volume", value, "");
  Wwise_GetProperty(kHello, "Volume", value, "Japanese");
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].uri, "ak.wwise.core.object.get");
  // The item is quoted into a WAQL object query, and the options return only the property being
  // read.
  EXPECT_EQ(log[0].args, json({{"waql", std::string("$ from object \"") + kHello + "\""}}));
  EXPECT_EQ(log[0].options, json::parse(R"({"return":["Volume"]})"));
  // An empty language adds no key; a non-empty one is added to the options beside return.
  EXPECT_EQ(log[1].options, json::parse(R"({"return":["Volume"],"language":"Japanese"})"));
}

TEST_F(WwisePropertyTest, FailuresStoreTheirCodeAndLeaveTheValue) {
  const struct {
    const char* item;
    const char* property;
    int code;
    // The number of requests that reach the server; 0 means the call failed before sending
    // anything.
    size_t requests;
  } cases[] = {
      {kHello, "", 39, 0},                                              // nothing sent
      {kHello, "NoSuchProperty", 39, 1},
      {kMissing, "Volume", 38, 1},
      {"x\" or type = \"Sound", "Volume", 37, 0},                       // refused before sending
  };
  for (const auto& c : cases) {
    // The log is cleared for each case, so request_count counts only that case's requests.
    server().clear_log();
    varType value = std::string("kept");
    EXPECT_EQ(thrown_code([&] { Wwise_GetProperty(c.item, c.property, value, ""); }), c.code) << c.property;
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(value, varType(std::string("kept")));
    EXPECT_EQ(server().request_count(), c.requests) << c.item;
  }
  // Once disconnected, the same read that succeeded before now throws 36.
  qv_waapi_client::disconect_wwise();
  varType value = 0;
  EXPECT_EQ(thrown_code([&] { Wwise_GetProperty(kHello, "Volume", value, ""); }), 36);
}

// The double overload returns a code instead of throwing and does not convert: an integer property
// gives 1 and leaves the argument as it was. The templated forms return a default value when the
// reply's kind differs from the type asked for.
TEST_F(WwisePropertyTest, ShorterFormsConvertAndPassFailuresOnWithoutStoring) {
  double d = 42.0;
  EXPECT_EQ(Wwise_GetProperty(kHello, "Volume", d, ""), 0);
  EXPECT_EQ(d, -3.5);
  d = 42.0;
  EXPECT_EQ(Wwise_GetProperty(kHello, "Pitch", d, ""), 1);  // an integer is no double
  EXPECT_EQ(d, 42.0);

  EXPECT_EQ(Wwise_GetProperty(kHello, "Pitch", ""), varType(100));
  EXPECT_EQ(Wwise_GetProperty<int>(kHello, "Pitch", ""), 100);
  // Volume holds -3.5, a double, so the int form gives 0 rather than -3.
  EXPECT_EQ(Wwise_GetProperty<int>(kHello, "Volume", ""), 0);
  EXPECT_EQ(Wwise_GetProperty<double>(kHello, "Volume", ""), -3.5);
  EXPECT_EQ(Wwise_GetProperty<bool>(kHello, "IsStreamingEnabled", ""), true);
  EXPECT_EQ(Wwise_GetProperty<std::string>(kHello, "type", ""), "Sound");
  EXPECT_EQ(Wwise_GetProperty<std::string>(kHello, "Volume", ""), "");

  // The full form inside stores the failure; the shorter forms only pass it on.
  Bridge_IF::set_errorCode(5);
  EXPECT_EQ(thrown_code([&] { Wwise_GetProperty<int>(kHello, "", ""); }), 39);
  EXPECT_EQ(stored_code(), 39);
}

// Two server years are checked because the zero-latency key is requested under different
// spellings: 2021 asks for IsZeroLantency and 2023 for IsZeroLatency. Both fill the same
// IsZeroLatency field.
TEST_F(WwisePropertyTest, PropertyListReadsTheFixedKeysUnderTheVersionsSpelling) {
  for (int year : {2021, 2023}) {
    server().set_version_year(year);
    // The client reconnects for each year, so it talks to the server at that year's version.
    ASSERT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", port(), 1000), 0);
    // The log is cleared after connecting, so only the property-list request is counted.
    server().clear_log();
    qv_object::qv_WwiseObject o;
    ASSERT_EQ(Wwise_GetPropertyList(kHelloPath, o), 0);
    const auto log = server().requests();
    ASSERT_EQ(log.size(), 1u);
    const std::string zero = year >= 2022 ? "IsZeroLatency" : "IsZeroLantency";
    // The return list is fixed and ordered. OutputBus.id and OutputBus.name fill OutputBusID and
    // OutputBusName.
    EXPECT_EQ(log[0].options["return"],
              json({"ID", "Name", "Path", "Volume", "Pitch", "Lowpass", "Highpass", "MakeUpGain", "OutputBusVolume",
                    "OutputBusLowpass", "OutputBusHighpass", "InitialDelay", "IsStreamingEnabled", "IsNonCachable",
                    zero, "PreFetchLength", "VolumeOffset", "BusVolume", "OutputBus.id", "OutputBus.name"}));
    EXPECT_EQ(log[0].args["waql"], std::string("$ from object \"") + kHelloPath + "\"");
    EXPECT_EQ(o.ID->value, kHello);  // "ID" of the answer replaces the itemID given
    EXPECT_EQ(o.Name->value, "Hello");
    EXPECT_EQ(o.Path->value, kHelloPath);
    EXPECT_EQ(o.Volume->value, -3.5);
    EXPECT_EQ(o.Pitch->value, 100);
    EXPECT_EQ(o.MakeUpGain->value, 1.5);
    EXPECT_EQ(o.InitialDelay->value, 0.25);
    EXPECT_TRUE(o.IsStreamingEnabled->value);
    // is_set is checked as well, because a false value alone could not tell a set field from an
    // unset one.
    EXPECT_TRUE(o.IsNonCachable->is_set);
    EXPECT_FALSE(o.IsNonCachable->value);
    EXPECT_TRUE(o.IsZeroLatency->is_set) << year;
    EXPECT_TRUE(o.IsZeroLatency->value);
    EXPECT_EQ(o.PreFetchLength->value, 400);
    EXPECT_EQ(o.OutputBusID->value, kSfxBus);
    EXPECT_EQ(o.OutputBusName->value, "SFX Bus");
    EXPECT_FALSE(o.VolumeOffset->is_set);  // absent keys leave their fields unset
    EXPECT_FALSE(o.BusVolume->is_set);
    EXPECT_FALSE(o.Type->is_set);  // never touched
  }
}

TEST_F(WwisePropertyTest, PropertyListWithoutReturnedIdKeepsTheGivenOneAndFailsOnNoObject) {
  // The reply lacks ID and both OutputBus keys, so the ID field keeps the path that was passed in
  // and the bus fields stay unset.
  server().answer_with("ak.wwise.core.object.get", json::parse(R"({"return":[{"Volume": -1.0}]})"));
  qv_object::qv_WwiseObject o;
  ASSERT_EQ(Wwise_GetPropertyList("\\Somewhere", o), 0);
  EXPECT_EQ(o.ID->value, "\\Somewhere");
  EXPECT_FALSE(o.OutputBusID->is_set);
  EXPECT_FALSE(o.OutputBusName->is_set);

  // An empty return list fails with 38 and leaves every field of the object unset.
  server().answer_with("ak.wwise.core.object.get", json::parse(R"({"return":[]})"));
  qv_object::qv_WwiseObject untouched;
  EXPECT_EQ(thrown_code([&] { Wwise_GetPropertyList(kHello, untouched); }), 38);
  EXPECT_EQ(stored_code(), 38);
  EXPECT_FALSE(untouched.ID->is_set);
}

// One query matches either identifier or path, so both forms find the object. An unknown object
// gives false, with no error.
TEST_F(WwisePropertyTest, ExistsAnswersForIdentifierAndPathAlike) {
  EXPECT_TRUE(Wwise_ExistsObject(kHello));
  EXPECT_TRUE(Wwise_ExistsObject(kHelloPath));
  // The code is planted so that a stored 0 afterwards shows a miss counts as no failure.
  Bridge_IF::set_errorCode(99);
  EXPECT_FALSE(Wwise_ExistsObject("\\No\\Such\\Thing"));
  EXPECT_EQ(stored_code(), 0);
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 3u);
  // The second request is the path form; the same text is tested against both id and path.
  EXPECT_EQ(log[1].args["waql"], std::string("$ where id = \"") + kHelloPath + "\" or path = \"" + kHelloPath + "\"");
  EXPECT_EQ(log[1].options, json::parse(R"({"return":["id"]})"));
  qv_waapi_client::disconect_wwise();
  // Once disconnected, the call throws 36 and stores it instead of answering false.
  EXPECT_EQ(thrown_code([] { Wwise_ExistsObject(kHello); }), 36);
  EXPECT_EQ(stored_code(), 36);
}

// Value 2 of ActionType has a display name. Value 5 has none, and a property without an
// enumeration also gives an empty string; each lookup still sends one request.
TEST_F(WwisePropertyTest, EnumNameFindsTheDisplayNameOfAValue) {
  EXPECT_EQ(Wwise_GetEnumName(ClassID::Action, "ActionType", 2), "Stop");
  EXPECT_EQ(Wwise_GetEnumName(ClassID::Action, "ActionType", 5), "");
  EXPECT_EQ(Wwise_GetEnumName(ClassID::Action, "Volume", 0), "");  // no enumeration at all
  const auto log = server().requests_for("ak.wwise.core.object.getPropertyInfo");
  ASSERT_EQ(log.size(), 3u);
  // The class goes out as its number together with the property name, with empty options.
  EXPECT_EQ(log[0].args, json::parse(R"({"classId":327696,"property":"ActionType"})"));
  EXPECT_EQ(log[0].options, json::object());
  // No frame: a failure is thrown untouched and nothing is stored.
  server().fail_uri("ak.wwise.core.object.getPropertyInfo");
  // Because 5 is still stored after the thrown 37, the test shows the failure was never written.
  Bridge_IF::set_errorCode(5);
  EXPECT_EQ(thrown_code([] { Wwise_GetEnumName(ClassID::Action, "ActionType", 1); }), 37);
  EXPECT_EQ(stored_code(), 5);
}

}  // namespace
