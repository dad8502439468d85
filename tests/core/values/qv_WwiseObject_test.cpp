// The Wwise object record: its Lua-table and JSON forms and the general reading rules.
#include "core/values/qv_WwiseObject.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using qv_object::qv_WwiseObject;

namespace {

class WwiseObjectLua : public fern_test::LuaTest {};

TEST_F(WwiseObjectLua, DefaultObjectIsAnEmptyTableAndJsonNull) {
  qv_WwiseObject object;
  // An untouched record pushes an empty table and writes JSON null rather than an empty object.
  EXPECT_EQ(pushed(object), "{}");
  EXPECT_TRUE(object.to_json().is_null());
}

TEST_F(WwiseObjectLua, OnlySetFieldsAreWrittenWithTheirTypes) {
  qv_WwiseObject object;
  object.ID->set("{A}");
  // An empty string still counts as set and is written, because only is_set decides what appears.
  object.Name->set("");
  object.Volume->set(-3);
  object.Pitch->set(-1200);
  object.IsStreamingEnabled->set(false);
  // Keys come out sorted. Volume is a float field and Pitch an int field, so -3 prints as float:-3
  // and is written to JSON under the double tag as -3.0.
  EXPECT_EQ(pushed(object), R"({ID="{A}",IsStreamingEnabled=false,Name="",Pitch=int:-1200,Volume=float:-3})");
  EXPECT_EQ(object.to_json().dump(),
            R"({"ID":{"string":"{A}"},"IsStreamingEnabled":{"bool":false},"Name":{"string":""},)"
            R"("Pitch":{"int":-1200},"Volume":{"double":-3.0}})");
}

TEST_F(WwiseObjectLua, JsonListsMembersInByteOrderOfKeys) {
  qv_WwiseObject object;
  // Marking every cell set makes all 29 fields appear, so the expected list is the full key set.
  object.for_each_field([](const char*, const auto& cell) { cell->is_set = true; });
  std::vector<std::string> keys;
  const json written = object.to_json();
  for (const auto& member : written.items()) keys.push_back(member.key());
  // nlohmann::json objects keep members in std::map order by key bytes, so UserAuxSendVolume comes
  // before UserAuxSendVolume0.
  const std::vector<std::string> expected = {
      "BusVolume",          "Highpass",           "ID",                 "InitialDelay",      "IsNonCachable",
      "IsStreamingEnabled", "IsZeroLatency",      "Language",           "Lowpass",           "MakeUpGain",
      "Name",               "OutputBusHighpass",  "OutputBusID",        "OutputBusLowpass",  "OutputBusName",
      "OutputBusVolume",    "ParentID",           "ParentName",         "Path",              "Pitch",
      "PreFetchLength",     "Type",               "UserAuxSendVolume",  "UserAuxSendVolume0", "UserAuxSendVolume1",
      "UserAuxSendVolume2", "UserAuxSendVolume3", "Volume",             "VolumeOffset"};
  EXPECT_EQ(keys, expected);
}

TEST(WwiseObject, CopiesShareCellsAlsoInsideAVector) {
  qv_WwiseObject source;
  std::vector<qv_WwiseObject> list;
  list.push_back(source);
  qv_WwiseObject copy = list[0];
  copy.Volume->set(-6.0);
  source.Name->set("later");
  // The vector element, the copy and the source all point at the same cells, so a set through any
  // one of them shows in the others.
  EXPECT_TRUE(list[0].Volume->is_set);
  EXPECT_EQ(list[0].Volume->value, -6.0);
  EXPECT_EQ(copy.Name->value, "later");

  qv_WwiseObject fresh;
  fresh = copy;
  EXPECT_EQ(fresh.Volume, copy.Volume) << "assignment shares the cells too";
}

TEST_F(WwiseObjectLua, LuaValuesOfAnotherTypeGiveTheEmptyValueAndStillSetTheField) {
  struct Case {
    const char* table;
    const char* expected;  // the object pushed back
  };
  // A value of the wrong Lua type still sets the field, but with the empty value: 0, "" or false.
  // A Lua integer keeps only its low 32 bits, so 2^40 + 7 gives 7. A float is kept only when it is
  // whole and within int range; NaN and infinity give 0. Text stops at the first NUL. Keys match
  // exactly, an array entry ends the walk, and a non-string key reads nothing.
  const Case cases[] = {
      {"{Volume='3', Pitch=2.5, ID=12}", R"({ID="",Pitch=int:0,Volume=float:0})"},
      {"{Pitch=3.0, Volume=-6}", R"({Pitch=int:3,Volume=float:-6})"},
      {"{Pitch=math.tointeger(2^40) + 7}", "{Pitch=int:7}"},
      {"{Pitch=2^40 + 7}", "{Pitch=int:0}"},  // a float outside the int range
      {"{Pitch=0/0, Lowpass=1/0}", "{Lowpass=int:0,Pitch=int:0}"},
      {"{IsZeroLatency=1, IsNonCachable=true, Name='a\\0b'}", R"({IsNonCachable=true,IsZeroLatency=false,Name="a"})"},
      {"{name='x', Unknown=1}", "{}"},
      {"{'first', Name='x'}", "{}"},  // the array entry ends the walk
      {"{[2.5]='x'}", "{}"},
      {"{}", "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_then_pushed<qv_WwiseObject>(c.table), c.expected) << c.table;
}

TEST(WwiseObject, JsonConstructorReadsEachFieldByItsType) {
  const qv_WwiseObject object(json::parse(
      R"({"Pitch":{"double":2.9},"Volume":{"int":-6},"Name":{"bool":true},"IsZeroLatency":{"bool":true},)"
      R"("Language":{"string":"English"},"Unknown":{"int":1}})"));
  EXPECT_EQ(object.to_json(), json::parse(R"({"IsZeroLatency":{"bool":true},"Language":{"string":"English"},)"
                                          R"("Pitch":{"int":2},"Volume":{"double":-6.0}})"));
  EXPECT_FALSE(object.Name->is_set);

  // Any JSON that is not an object reads nothing.
  for (const char* odd : {"null", "[]", "3", R"("text")"}) {
    EXPECT_TRUE(qv_WwiseObject(json::parse(odd)).to_json().is_null()) << odd;
  }
}

}  // namespace
