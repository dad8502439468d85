// The module entry: the tables it fills and the order it registers in.
#include "frontends/lualib_KORVANE_FERN.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/errors/Bridge_IF.h"
#include "tests/core/values/lua_fixture.h"

namespace {

// Fixture that opens the module inside a protected call and counts the fields of a global table.
class LuaModule : public fern_test::LuaTest {
 protected:
  // Opens the module as `require` would; the status of the protected call.
  int open_module() {
    // The opener is called through `lua_pcall`, so an error it raises comes back as a status
    // instead of escaping the test.
    lua_pushcfunction(L, luaopen_reaper_KORVANE_FERN);
    return lua_pcall(L, 0, 1, 0);
  }
  int count_fields(const char* global) {
    lua_getglobal(L, global);
    int n = 0;
    lua_pushnil(L);
    // Counts every key with `lua_next`. Each value is popped and the key is kept for the next
    // step; the final pop removes the table, so the stack ends as it began.
    while (lua_next(L, -2) != 0) {
      ++n;
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return n;
  }
};

TEST(LuaRegistration, RegistersThePublishedNamesInOrderAndEndsWithAnEmptyRecord) {
  ASSERT_EQ(QV_FERN::binding_count, 62);
  for (int i = 0; i < QV_FERN::binding_count; ++i) {
    // The registration list must match the published names one by one and in order, and each entry
    // must have a function.
    EXPECT_STREQ(QV_FERN::reg[i].name, QV_FERN::published_names[i]);
    EXPECT_NE(QV_FERN::reg[i].func, nullptr);
  }
  EXPECT_STREQ(QV_FERN::reg[0].name, "QV_Wwise_GetSelectedObjectList");
  EXPECT_STREQ(QV_FERN::reg[61].name, "QV_SetRenderSetting");
  // Entry 62 is the empty record `{nullptr, nullptr}` that ends a `luaL_Reg` list.
  EXPECT_EQ(QV_FERN::reg[62].name, nullptr);
  EXPECT_EQ(QV_FERN::reg[62].func, nullptr);
}

TEST_F(LuaModule, FillsQV_FERNAndReaperAndAnswersReaper) {
  // `reaper` starts with an unrelated field and with a field that has the same name as a binding;
  // the binding replaces that field.
  ASSERT_EQ(luaL_dostring(L, "reaper = {Keep = 1, QV_Excel_OpenFile = 'the host entry'}"), 0);
  ASSERT_EQ(open_module(), LUA_OK);
  lua_getglobal(L, "reaper");
  // The value the module returns and the global `reaper` are the same table; `rawequal` compares
  // identity without metamethods.
  EXPECT_TRUE(lua_rawequal(L, -1, -2)) << "the module answers the reaper table";
  lua_settop(L, 0);
  EXPECT_EQ(count_fields("QV_FERN"), 62);
  // 63 fields: the 62 bindings plus Keep. The clashing name was overwritten, not added a second
  // time.
  EXPECT_EQ(count_fields("reaper"), 63) << "the 62 bindings and what was there";
  ASSERT_EQ(luaL_dostring(L, "return reaper.QV_Excel_OpenFile == QV_FERN.QV_Excel_OpenFile and reaper.Keep == 1"), 0);
  EXPECT_TRUE(lua_toboolean(L, -1));
}

TEST_F(LuaModule, StoresIntoReaperThroughItsMetamethods) {
  ASSERT_EQ(luaL_dostring(L, "stored = 0; reaper = setmetatable({}, {__newindex = function(t, k, v) "
                             "stored = stored + 1; rawset(t, k, v) end})"),
            0);
  ASSERT_EQ(open_module(), LUA_OK);
  lua_getglobal(L, "stored");
  // `reaper` starts empty, so every store is a new key and triggers `__newindex`. The 62 calls
  // show that each binding is stored through the metamethod rather than raw.
  EXPECT_EQ(lua_tointeger(L, -1), 62);
}

TEST_F(LuaModule, WithoutReaperTheOpenFailsAsAScriptErrorAfterQV_FERNIsSet) {
  EXPECT_EQ(open_module(), LUA_ERRRUN);
  lua_settop(L, 0);
  // The error is raised only after QV_FERN already holds all 62 bindings.
  EXPECT_EQ(count_fields("QV_FERN"), 62);
}

TEST_F(LuaModule, WithoutStackRoomTheOpenFailsAsAScriptErrorBeforeRegisteringAnything) {
  ASSERT_EQ(luaL_dostring(L, "reaper = {}"), 0);
  // Fills the stack up to where no room for the module's tables can be had, keeping just the
  // few slots an open that ignored the refusal would use, then opens the module from there.
  lua_pushcfunction(L, [](lua_State* S) -> int {
    while (lua_checkstack(S, 70)) lua_pushnil(S);
    // Six slots are left free above the point where `lua_checkstack(70)` refuses more room.
    for (int i = 0; i < 6; ++i) lua_pushnil(S);
    return luaopen_reaper_KORVANE_FERN(S);
  });
  // The refused stack room becomes a script error. Afterwards neither QV_FERN nor any reaper field
  // exists.
  EXPECT_EQ(lua_pcall(L, 0, 1, 0), LUA_ERRRUN);
  lua_settop(L, 0);
  lua_getglobal(L, "QV_FERN");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, 0);
  EXPECT_EQ(count_fields("reaper"), 0);
}

TEST_F(LuaModule, ContainerTypesAreConstantsWhateverTheArguments) {
  Bridge_IF::set_errorCode(9);
  const lua_CFunction constants[] = {QV_FERN::l_Wwise_ContainerType_Random, QV_FERN::l_Wwise_ContainerType_Sequence,
                                     QV_FERN::l_Wwise_ContainerType_Switch, QV_FERN::l_Wwise_ContainerType_Blend};
  for (int i = 0; i < 4; ++i) {
    lua_settop(L, 0);
    lua_pushstring(L, "ignored");
    // Each constant ignores its argument and pushes one integer: Random 0, Sequence 1, Switch 2,
    // Blend 3.
    ASSERT_EQ(constants[i](L), 1);
    EXPECT_EQ(lua_tointeger(L, -1), i);
  }
  // The constants leave the stored error code untouched.
  EXPECT_EQ(Bridge_IF::last_errorCode(), 9);
}

}  // namespace
