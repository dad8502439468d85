#pragma once
// A real Lua state of the variant's Lua for the record tests, with a describe() helper that
// renders any value as canonical text: tables with sorted keys, numbers with their subtype
// ("int:3", "float:3"), strings quoted, userdata as "ud:" and its tostring().
#include <lua.hpp>

#include <string>

#include <gtest/gtest.h>

namespace fern_test {

class LuaTest : public ::testing::Test {
 protected:
  lua_State* L = nullptr;

  void SetUp() override {
    L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    const char* describe = R"lua(
      function describe(v)
        local t = type(v)
        if t == "table" then
          local keys = {}
          for k in pairs(v) do keys[#keys + 1] = k end
          table.sort(keys, function(a, b)
            if type(a) ~= type(b) then return type(a) < type(b) end
            return a < b
          end)
          local parts = {}
          for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. "=" .. describe(v[k]) end
          return "{" .. table.concat(parts, ",") .. "}"
        elseif t == "number" then
          if math.type(v) == "integer" then return "int:" .. tostring(v) end
          return "float:" .. string.format("%.14g", v)
        elseif t == "string" then
          return string.format("%q", v)
        elseif t == "userdata" then
          return "ud:" .. tostring(v)
        end
        return tostring(v)
      end
      function ud_address(v) return tostring(v) end
    )lua";
    ASSERT_EQ(luaL_dostring(L, describe), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_gettop(L), 0);
  }

  void TearDown() override {
    if (L != nullptr) lua_close(L);
  }

  // Runs a chunk that returns one value and leaves that value on the stack; returns its index.
  int push_lua(const std::string& chunk) {
    if (luaL_loadstring(L, ("return " + chunk).c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
    }
    return lua_gettop(L);
  }

  // describe() of the value on top of the stack, which is popped.
  std::string describe_top() {
    lua_getglobal(L, "describe");
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 1, 0) != 0) {
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + error;
    }
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  // Pushes a record, checks that exactly one value was pushed and describes it.
  template <typename Record>
  std::string pushed(const Record& record) {
    const int before = lua_gettop(L);
    record.pushvalue(L);
    EXPECT_EQ(lua_gettop(L), before + 1) << "pushvalue must push exactly one value";
    return describe_top();
  }

  // Fills a record from the table built by `chunk` and checks the stack is left as it was.
  template <typename Record>
  void read_into(Record& record, const std::string& chunk) {
    const int index = push_lua(chunk);
    const int before = lua_gettop(L);
    record.set_value_from_luatable(L, index);
    EXPECT_EQ(lua_gettop(L), before) << "the stack must be left as it was";
    lua_pop(L, 1);
  }

  // A new record filled from the table built by `chunk`, then pushed and described.
  template <typename Record>
  std::string read_then_pushed(const std::string& chunk) {
    Record record;
    read_into(record, chunk);
    return pushed(record);
  }

  // The text Lua gives for a pointer as light userdata, as describe() shows it.
  std::string ud(const void* pointer) {
    lua_getglobal(L, "ud_address");
    lua_pushlightuserdata(L, const_cast<void*>(pointer));
    lua_call(L, 1, 1);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return "ud:" + text;
  }
};

}  // namespace fern_test
