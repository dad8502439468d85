// Lua list results and list arguments of the bindings.
#include "frontends/lua_utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/core/values/lua_fixture.h"
#include "tests/thrown_code.h"
#include "core/values/qv_WwiseObject.h"
#include "sdk/host/reaper_api.h"

using namespace qv_object;

namespace {

// Fixture for the list conversions, both pushing results and reading arguments.
class LuaLists : public fern_test::LuaTest {};

TEST_F(LuaLists, ListResultIsAOneBasedArrayOfRecordTables) {
  std::vector<qv_WwiseObject> objects(3);
  objects[0].Name->set("a");
  objects[2].Pitch->set(5);
  // Each record becomes a table holding only its set fields, at keys 1 to n. A record with nothing
  // set becomes `{}`.
  lua_utility::pushvalue(L, qv_List::to_qvList_array(objects));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(describe_top(), R"({1={Name="a"},2={},3={Pitch=int:5}})");

  std::vector<qv_WwiseObject> none;
  // An empty list is still pushed as a table, an empty one, not as nil.
  lua_utility::pushvalue(L, qv_List::to_qvList_array(none));
  EXPECT_EQ(describe_top(), "{}");
}

TEST_F(LuaLists, TextMapIsPushedAsAPlainTable) {
  // Each map entry becomes a string field. An empty value is kept as an empty-string field rather
  // than left out.
  lua_utility::pushvalue(L, std::map<std::string, std::string>{{"B", "x"}, {"A", ""}});
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(describe_top(), R"({A="",B="x"})");
}

TEST_F(LuaLists, StateListIsPushedAsAnArray) {
  std::vector<qv_WwiseState> states(2);
  states[1].Volume->set(-2);
  // A vector of states is pushed directly, without going through `to_qvList_array`. Volume is
  // shown as a float even though it was set from an int, so that field holds a floating value.
  lua_utility::pushvalue(L, states);
  EXPECT_EQ(describe_top(), "{1={},2={Volume=float:-2}}");
}

TEST_F(LuaLists, ArgumentArrayIsReadUntilTheFirstElementThatIsNoTable) {
  struct Case {
    const char* value;
    std::vector<std::string> names;
  };
  // Reading stops at the first element that is not a table: a non-table argument or an empty table
  // gives no rows, and the 3 ends the list after 'a'. A table that also holds a positional entry
  // still counts as a row, but its Name reads empty.
  const Case cases[] = {
      {"nil", {}},
      {"'vo'", {}},
      {"{}", {}},
      {"{{Name='vo', Loudness=-23}, {Name='default', Loudness=-16}}", {"vo", "default"}},
      {"{{Name='a'}, 3, {Name='c'}}", {"a"}},
      {"{{Name='a'}, {1, Name='b'}}", {"a", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Because of this extra argument the list sits at index 2, so the reader has to use the index
    // it is given, not the top of the stack.
    lua_pushinteger(L, 99);  // an argument before the list
    const int index = push_lua(c.value);
    const std::vector<LoudnessRecord> rows = lua_utility::get_arg_array_qvList<LoudnessRecord>(L, index);
    // The reader pops everything it pushed while walking the list.
    EXPECT_EQ(lua_gettop(L), index);
    ASSERT_EQ(rows.size(), c.names.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Name->value, c.names[i]);
    lua_settop(L, 0);
  }
}

// A host validator that accepts every pointer of every type.
bool accept_all(void*, const char*) { return true; }

TEST_F(LuaLists, MiddlewareArgumentArrayValidatesEachItem) {
  // `ValidatePtr` is global state. It is installed only around the read and cleared again, so
  // later tests start without a validator.
  ValidatePtr = accept_all;
  int anchor = 0;
  lua_pushlightuserdata(L, &anchor);
  lua_setglobal(L, "item");
  const int index = push_lua("{{Item=item, Volume=-3}, {Volume=1}}");
  const std::vector<MiddlewareInfo> list = lua_utility::get_arg_array_qvList<MiddlewareInfo>(L, index);
  ValidatePtr = nullptr;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Item->value, reinterpret_cast<MediaItem*>(&anchor));
  EXPECT_EQ(list[0].Volume->value, -3.0);
  // The second entry has no Item key, so that field stays unset; its Volume is still read.
  EXPECT_FALSE(list[1].Item->is_set);
}

// ---- scalar arguments -----------------------------------------------------------------------

class LuaArguments : public fern_test::LuaTest {};

TEST_F(LuaArguments, IntegersKeepTheirLow32BitsAndOtherKindsGiveTheDefault) {
  struct Case {
    const char* value;
    int expected;
  };
  // 7.0 counts as an integer, but 7.5, 1e300 and NaN read as 0, not as the default. Values too
  // large for an int keep their low 32 bits: 2^32+5 gives 5, `math.maxinteger` gives -1 and 2^31
  // gives INT_MIN. Strings are not converted to numbers, so '7' gives the default 9, like nil,
  // true and a table.
  const Case cases[] = {
      {"7", 7},         {"7.0", 7},      {"7.5", 0},  {"-1", -1},         {"2^32 + 5", 5},
      {"math.maxinteger", -1},          {"2^31", -2147483647 - 1},           {"1e300", 0},
      {"0/0", 0},       {"'7'", 9},      {"nil", 9},  {"true", 9},        {"{}", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const int index = push_lua(c.value);
    EXPECT_EQ(lua_utility::get_arg_int(L, index, 9), c.expected);
    // The reader leaves the stack exactly as it found it.
    EXPECT_EQ(lua_gettop(L), index);
    lua_settop(L, 0);
  }
  // With the stack emptied above, index 3 is beyond the top, and the default argument's own
  // default of 0 is returned.
  EXPECT_EQ(lua_utility::get_arg_int(L, 3), 0) << "an absent argument";
}

TEST_F(LuaArguments, TextsFlagsAndRealsTakeOnlyTheirOwnKind) {
  push_lua("'ab\\0cd'");
  push_lua("5");
  push_lua("true");
  push_lua("1");
  // Text ends at the embedded NUL, so "ab\0cd" reads as "ab". A number is not text, so slot 2
  // reads as "".
  EXPECT_EQ(lua_utility::get_arg_text(L, 1), "ab");
  EXPECT_EQ(lua_utility::get_arg_text(L, 2), "");
  EXPECT_TRUE(lua_utility::get_arg_bool(L, 3));
  EXPECT_FALSE(lua_utility::get_arg_bool(L, 4));
  EXPECT_TRUE(lua_utility::get_arg_bool(L, 4, true)) << "a number is no flag: the default stays";
  // Slot 8 is beyond the top of four, so the given default is returned.
  EXPECT_FALSE(lua_utility::get_arg_bool(L, 3 + 5, false));
  EXPECT_EQ(lua_utility::get_arg_double(L, 2), 5.0);
  // Slot 1 holds a string, and strings are not converted to numbers, so the default 0.0 is
  // returned.
  EXPECT_EQ(lua_utility::get_arg_double(L, 1), 0.0);
  EXPECT_EQ(lua_gettop(L), 4);
}

int g_validations = 0;
// Accepts only the type name "MediaItem*", and counts every call it receives.
bool accept_media_items(void*, const char* type) {
  ++g_validations;
  return std::string(type) == "MediaItem*";
}

// Slot 1 is a light userdata, slot 2 a full userdata and slot 3 a string.
TEST_F(LuaArguments, HostHandlesCountOnlyWhenTheHostConfirmsThem) {
  int anchor = 0;
  lua_pushlightuserdata(L, &anchor);
  lua_newuserdata(L, 8);
  lua_pushstring(L, "item");
  // Before the host has loaded the library its ValidatePtr is not bound: nothing is valid.
  ValidatePtr = nullptr;
  EXPECT_EQ(lua_utility::get_arg_host_handle(L, 1, "MediaItem*"), nullptr);
  ValidatePtr = accept_media_items;
  EXPECT_EQ(lua_utility::get_arg_host_handle(L, 1, "MediaItem*"), &anchor);
  // For a full userdata, the returned handle is the address of its memory block.
  EXPECT_EQ(lua_utility::get_arg_host_handle(L, 2, "MediaItem*"), lua_touserdata(L, 2)) << "a full userdata";
  EXPECT_EQ(lua_utility::get_arg_host_handle(L, 1, "ReaProject*"), nullptr) << "refused by the host";
  EXPECT_EQ(lua_utility::get_arg_host_handle(L, 3, "MediaItem*"), nullptr) << "no userdata";
  EXPECT_EQ(lua_utility::get_arg_pointer(L, 1), &anchor) << "workbook handles are not checked";
  // The validator is cleared so it does not carry over into later tests.
  ValidatePtr = nullptr;
}

// ---- typed values ----------------------------------------------------------------------------

TEST_F(LuaArguments, TypedValuesFollowTheLuaKind) {
  struct Case {
    const char* value;
    // The expected index of the alternative within `varType`. In these cases 0 holds ints, 1
    // doubles, 3 text and 8 a void pointer.
    size_t alternative;
    std::string text;  // the value, printed
  };
  // Booleans are read into the int alternative as 1 or 0, and whole-number floats that fit become
  // ints. Whole numbers outside the int range, and infinity, stay doubles; they print with the
  // default six significant digits. Text ends at its NUL, and a table or nil reads as a null void
  // pointer.
  const Case cases[] = {
      {"true", 0, "1"},           {"false", 0, "0"},          {"3", 0, "3"},
      {"3.0", 0, "3"},            {"-2.5", 1, "-2.5"},        {"'x\\0y'", 3, "x"},
      {"2147483647", 0, "2147483647"},                        {"-2147483648", 0, "-2147483648"},
      // Whole numbers an int cannot hold stay numbers: the double alternative.
      {"2147483648", 1, "2.14748e+09"},                       {"-2^40", 1, "-1.09951e+12"},
      {"math.huge", 1, "inf"},    {"{}", 8, ""},              {"nil", 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const int index = push_lua(c.value);
    const varType v = lua_utility::get_arg<varType>(L, index);
    ASSERT_EQ(v.index(), c.alternative);
    std::ostringstream printed;
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          // Only numbers and strings are printed, so the pointer alternative leaves the text
          // empty, as the cases for index 8 expect.
          if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) printed << x;
        },
        v);
    EXPECT_EQ(printed.str(), c.text);
    if (c.alternative == 8) {
      EXPECT_EQ(std::get<8>(v), nullptr);
    }
    lua_settop(L, 0);
  }
  // 0/0 reads as the double alternative holding a NaN. With the stack emptied, the comma
  // expression pushes it into slot 1 and then reads that slot.
  const varType nan = (push_lua("0/0"), lua_utility::get_arg<varType>(L, 1));
  EXPECT_EQ(nan.index(), 1u);
  EXPECT_TRUE(std::isnan(std::get<1>(nan)));
}

TEST_F(LuaArguments, TypedValuesArePushedAsOneLuaValue) {
  int anchor = 0;
  const varType values[] = {
      varType(std::in_place_index<0>, 5),        varType(std::in_place_index<1>, 3.0),
      varType(std::in_place_index<2>, true),     varType(std::in_place_index<3>, std::string("a\0b", 3)),
      varType(std::in_place_index<5>, reinterpret_cast<MediaItem*>(&anchor)),
      varType(std::in_place_index<8>, &anchor),
  };
  // A null entry takes its expected text from `ud(&anchor)` in the check below: the MediaItem
  // pointer is pushed as userdata. The void pointer alternative pushes nil even though it is not
  // null, and the text alternative ends at its NUL.
  const char* const expected[] = {"int:5", "float:3", "true", "\"a\"", nullptr, "nil"};
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    lua_utility::pushvalue(L, values[i]);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(describe_top(), expected[i] != nullptr ? expected[i] : ud(&anchor));
  }
}

// ---- options tables as JSON --------------------------------------------------------------------

TEST_F(LuaArguments, TablesBecomeJsonArraysAndObjects) {
  struct Case {
    const char* table;
    const char* json;
  };
  // A sequence becomes a JSON array, and true becomes 1. An empty table, or one holding only a
  // function, becomes null. A boolean key is dropped, but the 2.5 key still becomes an array
  // entry. 2^31 stays a float while 5.0 becomes 5. Object keys come out sorted.
  const Case cases[] = {
      {"{1, 2.5, 'a', true}", R"([1,2.5,"a",1])"},
      {"{a = 1, b = {}}", R"({"a":1,"b":null})"},
      {"{x = print}", "null"},
      {"{[true] = 1, [2.5] = 'k'}", R"(["k"])"},
      {"{2^31, 5.0, 'a\\0b'}", R"([2147483648.0,5,"a"])"},
      {"{ExcludeBusList = {'A', 'B'}, AddBusList = {Name = 'C', Volume = -3}}",
       R"({"AddBusList":{"Name":"C","Volume":-3},"ExcludeBusList":["A","B"]})"},
      {"'not a table'", "\"kept\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    lua_pushinteger(L, 1);  // an argument before the table
    const int index = push_lua(c.table);
    // Only the non-table case starts as "kept", which shows that a non-table argument leaves `out`
    // untouched; every other case starts from null.
    nlohmann::json out = std::string(c.table).front() == '\'' ? nlohmann::json("kept") : nlohmann::json();
    lua_utility::get_arg_json(L, index, out);
    EXPECT_EQ(out.dump(), c.json);
    EXPECT_EQ(lua_gettop(L), index);
    lua_settop(L, 0);
  }
}

TEST_F(LuaArguments, TablesThatCannotBeJsonAreRefusedWithTheStackAsItWas) {
  // Number keys mixed with string keys at one level, a table that contains itself, and nesting
  // deeper than 64 levels are all refused.
  const char* const tables[] = {
      "{1, a = 2}",                                    // number and string keys at one level
      "{a = {1, b = 2}}",                              // the same, one level down
      "(function() local t = {} t.t = t return t end)()",  // a table that holds itself
      "(function() local t = {} for i = 1, 64 do t = {t} end return t end)()",  // 65 levels
  };
  for (const char* table : tables) {
    SCOPED_TRACE(table);
    lua_pushinteger(L, 1);
    const int index = push_lua(table);
    nlohmann::json out;
    EXPECT_ANY_THROW(lua_utility::get_arg_json(L, index, out));
    // After the throw, the stack is back to exactly the argument slots.
    EXPECT_EQ(lua_gettop(L), index);
    lua_settop(L, 0);
  }
}

TEST_F(LuaArguments, TablesNestedToTheLimitAreReadWithStackRoomAskedForOnTheWay) {
  // 64 levels: far more stack slots than a C function is given without asking.
  const int index = push_lua("(function() local t = {'leaf'} for i = 2, 64 do t = {t} end return t end)()");
  nlohmann::json out;
  // Sixty-four levels are still accepted: the refusal starts one level deeper, at 65.
  lua_utility::get_arg_json(L, index, out);
  const nlohmann::json* level = &out;
  int depth = 0;
  // Counts the nested arrays by always following the first element, until the walk reaches the
  // "leaf" string.
  while (level->is_array()) {
    ++depth;
    level = &(*level)[0];
  }
  EXPECT_EQ(depth, 64);
  EXPECT_EQ(*level, "leaf");
  EXPECT_EQ(lua_gettop(L), index);
}

TEST_F(LuaArguments, TablesHeldInSeveralPlacesConvertAsIfWrittenOutUntilTheRepeatsPassTheBound) {
  // Each shared table against the same data written out with fresh tables.
  const struct {
    const char* label;
    const char* shared;
    const char* written_out;
  } same[] = {
      {"a chain of 20 tables, none shared",
       "(function() local t = {'leaf'} for i = 2, 20 do t = {t} end return t end)()",
       "(function() local t = {'leaf'} for i = 2, 20 do t = {t} end return t end)()"},
      {"one exclusion list under two entries",
       "(function() local l = {'Reverb', 'VO'} return {ExcludeBusList = l, Again = {ExcludeBusList = l}} end)()",
       "{ExcludeBusList = {'Reverb', 'VO'}, Again = {ExcludeBusList = {'Reverb', 'VO'}}}"},
      {"one subtable in 1000 list entries",
       "(function() local s = {Name = 'SFX Bus', Volume = -3} local l = {} for i = 1, 1000 do l[i] = s end "
       "return {AddBusList = l} end)()",
       "(function() local l = {} for i = 1, 1000 do l[i] = {Name = 'SFX Bus', Volume = -3} end "
       "return {AddBusList = l} end)()"},
      {"ten levels each held twice",
       "(function() local t = {'leaf'} for i = 1, 10 do t = {t, t} end return t end)()",
       "(function() local function tree(n) if n == 0 then return {'leaf'} end return {tree(n - 1), tree(n - 1)} end "
       "return tree(10) end)()"},
  };
  // The written-out copy sits at index 1 and the shared version above it. Each is converted on its
  // own, and the results must be equal.
  for (const auto& c : same) {
    SCOPED_TRACE(c.label);
    const int written = push_lua(c.written_out);
    const int index = push_lua(c.shared);
    nlohmann::json expected;
    nlohmann::json out;
    lua_utility::get_arg_json(L, written, expected);
    lua_utility::get_arg_json(L, index, out);
    EXPECT_EQ(out, expected);
    // A non-null result shows that shared tables are expanded each time they are met, not refused
    // as cycles and not dropped.
    EXPECT_FALSE(out.is_null());
    // Both source tables are still on the stack, so the top is the index of the second.
    EXPECT_EQ(lua_gettop(L), index);
    lua_settop(L, 0);
  }

  // Refused as a too-deep table is (the same code), soon and within memory.
  const struct {
    const char* label;
    const char* table;
  } refused[] = {
      {"too deep", "(function() local t = {} for i = 1, 64 do t = {t} end return t end)()"},
      {"a chain of 40 tables each held twice",
       "(function() local t = {'leaf'} for i = 2, 40 do t = {t, t} end return t end)()"},
      {"a table of a 64 KB text in 100 entries",
       "(function() local s = {string.rep('x', 65536)} local l = {} for i = 1, 100 do l[i] = s end return l end)()"},
      {"a key of 64 KB in a table in 100 entries",
       "(function() local s = {[string.rep('k', 65536)] = 1} local l = {} for i = 1, 100 do l[i] = s end "
       "return l end)()"},
      // Entries that add nothing still cost the walk its time.
      {"12 levels each held twice beside 1000 functions",
       "(function() local t = {} for i = 1, 12 do local n = {t, t} for j = 1, 1000 do n['f' .. j] = print end "
       "t = {n} end return t end)()"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.label);
    lua_pushinteger(L, 1);
    const int index = push_lua(c.table);
    nlohmann::json out;
    // The shared-table refusals must throw the same code, 1, as the too-deep table.
    EXPECT_EQ(fern_test::thrown_code([&] { lua_utility::get_arg_json(L, index, out); }), 1);
    EXPECT_EQ(lua_gettop(L), index);
    lua_settop(L, 0);
  }
}

// ---- arrays ---------------------------------------------------------------------------------------

TEST_F(LuaArguments, TextArraysEndAtTheFirstKeyThatIsNoNumber) {
  struct Case {
    const char* table;
    std::vector<std::string> texts;
  };
  // An element that is not text still takes its place as "", and the array ends at the first key
  // that is not a number. A string argument gives an empty array.
  const Case cases[] = {
      {"{'a', 5, 'b'}", {"a", "", "b"}},
      {"{'a', 'b', x = 'y'}", {"a", "b"}},
      {"'abc'", {}},
      {"{}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const int index = push_lua(c.table);
    EXPECT_EQ(lua_utility::get_arg_array<std::string>(L, index), c.texts);
    EXPECT_EQ(lua_gettop(L), index);
    lua_settop(L, 0);
  }
}

TEST_F(LuaArguments, ItemArraysKeepOneEntryPerElementNullWhereTheHostRefuses) {
  int first = 0, second = 0;
  lua_pushlightuserdata(L, &first);
  lua_setglobal(L, "item");
  lua_pushlightuserdata(L, &second);
  lua_setglobal(L, "item2");
  const int index = push_lua("{item, 'x', item2}");
  ValidatePtr = accept_media_items;
  // Each element is checked with the type "MediaItem*". The 'x', which is no userdata, becomes
  // null in its place, so positions 1 to 3 still line up.
  const std::vector<MediaItem*> items = lua_utility::get_arg_array<MediaItem*>(L, index);
  ValidatePtr = nullptr;
  const std::vector<MediaItem*> expected = {reinterpret_cast<MediaItem*>(&first), nullptr,
                                            reinterpret_cast<MediaItem*>(&second)};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(lua_gettop(L), index);
}

TEST_F(LuaArguments, TextListsArePushedAsOneBasedArrays) {
  // The middle text holds a NUL and is shown only up to it, as "b". The empty text stays as an
  // element.
  lua_utility::pushvalue(L, std::vector<std::string>{"a", std::string("b\0c", 3), ""});
  EXPECT_EQ(describe_top(), R"({1="a",2="b",3=""})");
  // An empty vector is pushed as an empty table.
  lua_utility::pushvalue(L, std::vector<std::string>{});
  EXPECT_EQ(describe_top(), "{}");
}

}  // namespace
