// States and state groups: the work-unit property parse and the Lua and JSON forms.
#include "core/values/qv_WwiseState.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using qv_object::qv_WwiseState;
using qv_object::qv_WwiseStateGroup;

namespace {

// set_property then the state's JSON form: the parse shows as the typed value written.
TEST(WwiseStateProperty, ParsesTheTextByThePropertyType) {
  struct Case {
    const char* name;
    const char* text;
    const char* json;  // the state's JSON afterwards
  };
  // The text is parsed as a leading number, as std::stod and std::stoi do. Leading space is
  // skipped and trailing characters are dropped, so " 1e3xyz" gives 1000 and "12.9" gives 12 for
  // an int field. Priority and Highpass keep 16 bits: 70000 − 65536 = 4464, and −32769 + 65536 =
  // 32767. A bool is true only for exactly True or true. Names match exactly, and a name with no
  // typed property sets nothing, so the JSON stays null.
  const Case cases[] = {
      {"Volume", "-3.5", R"({"Volume":{"double":-3.5}})"},
      {"InitialDelay", "0.25", R"({"InitialDelay":{"double":0.25}})"},
      {"GameAuxSendVolume", "-6", R"({"GameAuxSendVolume":{"double":-6.0}})"},
      {"MakeUpGain", " 1e3xyz", R"({"MakeUpGain":{"double":1000.0}})"},
      {"Pitch", "12.9", R"({"Pitch":{"int":12}})"},
      {"MidiTransposition", "12abc", R"({"MidiTransposition":{"int":12}})"},
      {"Priority", "70000", R"({"Priority":{"int":4464}})"},
      {"Highpass", "-32769", R"({"Highpass":{"int":32767}})"},
      {"BypassEffect", "True", R"({"BypassEffect":{"bool":true}})"},
      {"BypassEffect3", "true", R"({"BypassEffect3":{"bool":true}})"},
      {"BypassEffect", "TRUE", R"({"BypassEffect":{"bool":false}})"},
      {"BypassEffect", "1", R"({"BypassEffect":{"bool":false}})"},
      {"BypassEffect", "", R"({"BypassEffect":{"bool":false}})"},
      {"Name", "x", "null"},
      {"", "1", "null"},
      {"volume", "1", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    qv_WwiseState state;
    state.set_property(c.name, c.text);
    EXPECT_EQ(state.to_json(), json::parse(c.json));
  }
}

TEST(WwiseStateProperty, UnreadableNumbersThrowAndLeaveTheCellAsItWas) {
  qv_WwiseState state;
  // A text with no leading number throws std::invalid_argument, and an overflowing number throws
  // std::out_of_range. Either way the cell keeps its earlier state: unset for Pitch and Lowpass,
  // -2 for Volume.
  EXPECT_THROW(state.set_property("Pitch", "abc"), std::invalid_argument);
  EXPECT_FALSE(state.Pitch->is_set);
  state.set_property("Volume", "-2");
  EXPECT_THROW(state.set_property("Volume", ""), std::invalid_argument);
  EXPECT_THROW(state.set_property("Volume", "1e999"), std::out_of_range);
  // 99999999999 lies beyond int range, so it throws rather than wrapping to 16 bits as 70000 does.
  EXPECT_THROW(state.set_property("Lowpass", "99999999999"), std::out_of_range);
  EXPECT_FALSE(state.Lowpass->is_set);
  EXPECT_TRUE(state.Volume->is_set);
  EXPECT_EQ(state.Volume->value, -2.0);
}

class WwiseStateLua : public fern_test::LuaTest {};

TEST_F(WwiseStateLua, StateReadsAndPushesFieldsByType) {
  struct Case {
    const char* table;
    const char* pushed;
  };
  // Lua integers wrap to 16 bits the same way parsed texts do, so 70000 gives 4464. Values of the
  // wrong Lua type set the field with its empty value. The string 'true' is not a boolean, so
  // BypassEffect becomes false. The leading array entry stops the walk before Volume is read.
  const Case cases[] = {
      {"{Highpass=12}", "{Highpass=int:12}"},
      {"{Highpass=-1}", "{Highpass=int:-1}"},
      {"{Priority=70000}", "{Priority=int:4464}"},
      {"{Volume='3', Pitch=2.5, ShortID=5, BypassEffect='true'}",
       R"({BypassEffect=false,Pitch=int:0,ShortID="",Volume=float:0})"},
      {"{Pitch=3.0, Volume=2}", "{Pitch=int:3,Volume=float:2}"},
      {"{10, Volume=1}", "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_then_pushed<qv_WwiseState>(c.table), c.pushed) << c.table;
}

TEST(WwiseState, JsonRoundTripKeepsEveryFieldIncludingInt16) {
  qv_WwiseState state;
  // Every cell is marked set, so all fields round-trip, the untouched ones with their default
  // values.
  state.for_each_field([](const char*, const auto& cell) { cell->is_set = true; });
  state.Name->set("Alive");
  state.Highpass->set(-7);
  state.Volume->set(-3.5);
  const json written = state.to_json();
  // Highpass is written under the int tag although it is held in 16 bits, and it reads back as the
  // same -7.
  EXPECT_EQ(written["Highpass"], json::parse(R"({"int":-7})"));
  EXPECT_EQ(qv_WwiseState(written).to_json(), written);
  EXPECT_TRUE(qv_WwiseState(json::parse("[1]")).to_json().is_null());
}

TEST_F(WwiseStateLua, GroupAlwaysPushesItsStateListButWritesItToJsonOnlyWhenSet) {
  qv_WwiseStateGroup group;
  group.ID->set("{G}");
  // The State list is always pushed, empty or not, while JSON writes it only once its cell is set.
  EXPECT_EQ(pushed(group), R"({ID="{G}",State={}})");
  EXPECT_EQ(group.to_json(), json::parse(R"({"ID":{"string":"{G}"}})"));

  group.State->is_set = true;
  // Set but empty, the list is written as null rather than as an empty array.
  EXPECT_EQ(group.to_json(), json::parse(R"({"ID":{"string":"{G}"},"State":null})"));

  qv_WwiseState first;
  first.Volume->set(-1);
  qv_WwiseState blank;
  group.State->value->push_back(first);
  group.State->value->push_back(blank);
  // States are pushed under 1-based indices. An empty state pushes {} but is written as JSON null
  // inside the array.
  EXPECT_EQ(pushed(group), R"({ID="{G}",State={1={Volume=float:-1},2={}}})");
  EXPECT_EQ(group.to_json(), json::parse(R"({"ID":{"string":"{G}"},"State":[{"Volume":{"double":-1.0}},null]})"));

  EXPECT_TRUE(qv_WwiseStateGroup().to_json().is_null());
}

TEST(WwiseStateGroup, CopiesShareTheStateList) {
  qv_WwiseStateGroup group;
  qv_WwiseStateGroup copy = group;
  copy.State->value->emplace_back();
  // The copy shares the list itself, so an element added through the copy is seen by the original.
  EXPECT_EQ(group.State->value->size(), 1u);
}

TEST(WwiseStateGroup, JsonConstructorAppendsOneStatePerArrayElement) {
  const qv_WwiseStateGroup group(json::parse(
      R"({"Name":{"string":"Life"},"State":[{"Pitch":{"int":5}},3,{"Lowpass":{"double":20.7}}]})"));
  EXPECT_EQ(group.Name->value, "Life");
  EXPECT_FALSE(group.State->is_set);
  ASSERT_EQ(group.State->value->size(), 3u);
  EXPECT_EQ((*group.State->value)[0].Pitch->value, 5);
  EXPECT_TRUE((*group.State->value)[1].to_json().is_null());
  EXPECT_EQ((*group.State->value)[2].Lowpass->value, 20);

  // A State given as an object instead of an array adds no state.
  EXPECT_TRUE(qv_WwiseStateGroup(json::parse(R"({"State":{"Pitch":{"int":5}}})")).State->value->empty());
}

TEST_F(WwiseStateLua, GroupReadsStatesUntilTheFirstValueThatIsNoTableAndGoesOn) {
  qv_WwiseStateGroup group;
  // The state list is read only up to 42, which is not a table, so just the first state is kept.
  // The outer walk then goes on: Name is read, and ID=7 sets ID to empty text.
  read_into(group, "{State={{Pitch=1}, 42, {Pitch=3}}, Name='Life', ID=7}");
  EXPECT_EQ(pushed(group), R"({ID="",Name="Life",State={1={Pitch=int:1}}})");
  EXPECT_FALSE(group.State->is_set);

  qv_WwiseStateGroup other;
  read_into(other, "{State='none', Name='x'}");
  // A State that is not a table leaves the list empty but does not stop the other keys from being
  // read.
  EXPECT_EQ(pushed(other), R"({Name="x",State={}})");

  // Unlike a list of groups, the states are read whatever their keys.
  qv_WwiseStateGroup keyed;
  read_into(keyed, "{State={first={Pitch=1}}}");
  EXPECT_EQ(pushed(keyed), "{State={1={Pitch=int:1}}}");
}

TEST_F(WwiseStateLua, GetArgArrayReadsGroupsUntilTheArrayEnds) {
  struct Case {
    const char* value;
    size_t groups;
  };
  const Case cases[] = {
      {"42", 0},
      {"{{Name='a'}, {Name='b', State={{Volume=1}}}}", 2},
      {"{{Name='a'}, Name='named'}", 1},
      {"{{Name='a'}, 'text', {Name='c'}}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const int index = push_lua(c.value);
    // get_arg_array reads the value at index and leaves the stack height as it was. A non-table
    // gives no groups, and a named key or a non-table entry ends the list.
    const std::vector<qv_WwiseStateGroup> groups = qv_WwiseStateGroup::get_arg_array(L, index);
    EXPECT_EQ(lua_gettop(L), index);
    EXPECT_EQ(groups.size(), c.groups);
    if (c.groups == 2) {
      EXPECT_EQ(groups[1].Name->value, "b");
      EXPECT_EQ(groups[1].State->value->size(), 1u);
    }
    // Pop this case's value so the next case's value lands at the same index.
    lua_pop(L, 1);
  }
}

}  // namespace
