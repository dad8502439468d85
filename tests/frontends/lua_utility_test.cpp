// Lua list results and list arguments of the bindings.
#include "frontends/lua_utility.h"

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"
#include "core/values/qv_WwiseObject.h"
#include "sdk/host/reaper_api.h"

using namespace qv_object;

namespace {

class LuaLists : public fern_test::LuaTest {};

TEST_F(LuaLists, ListResultIsAOneBasedArrayOfRecordTables) {
  std::vector<qv_WwiseObject> objects(3);
  objects[0].Name->set("a");
  objects[2].Pitch->set(5);
  lua_utility::pushvalue(L, qv_List::to_qvList_array(objects));
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(describe_top(), R"({1={Name="a"},2={},3={Pitch=int:5}})");

  std::vector<qv_WwiseObject> none;
  lua_utility::pushvalue(L, qv_List::to_qvList_array(none));
  EXPECT_EQ(describe_top(), "{}");
}

TEST_F(LuaLists, TextMapIsPushedAsAPlainTable) {
  lua_utility::pushvalue(L, std::map<std::string, std::string>{{"B", "x"}, {"A", ""}});
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(describe_top(), R"({A="",B="x"})");
}

TEST_F(LuaLists, StateListIsPushedAsAnArray) {
  std::vector<qv_WwiseState> states(2);
  states[1].Volume->set(-2);
  lua_utility::pushvalue(L, states);
  EXPECT_EQ(describe_top(), "{1={},2={Volume=float:-2}}");
}

TEST_F(LuaLists, ArgumentArrayIsReadUntilTheFirstElementThatIsNoTable) {
  struct Case {
    const char* value;
    std::vector<std::string> names;
  };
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
    lua_pushinteger(L, 99);  // an argument before the list
    const int index = push_lua(c.value);
    const std::vector<LoudnessRecord> rows = lua_utility::get_arg_array_qvList<LoudnessRecord>(L, index);
    EXPECT_EQ(lua_gettop(L), index);
    ASSERT_EQ(rows.size(), c.names.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Name->value, c.names[i]);
    lua_settop(L, 0);
  }
}

bool accept_all(void*, const char*) { return true; }

TEST_F(LuaLists, MiddlewareArgumentArrayValidatesEachItem) {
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
  EXPECT_FALSE(list[1].Item->is_set);
}

}  // namespace
