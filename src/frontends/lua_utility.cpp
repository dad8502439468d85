#include <lua.hpp>

#include "frontends/lua_utility.h"

#include <utility>

#include "core/values/record_lua.h"

namespace lua_utility {

void pushvalue(lua_State* L, const std::map<std::string, std::string>& texts) {
  qv_object::record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  for (const auto& entry : texts) {
    lua_pushstring(L, entry.first.c_str());
    lua_pushstring(L, entry.second.c_str());
    lua_settable(L, -3);
  }
}

void pushvalue(lua_State* L, std::vector<qv_object::qv_WwiseState>& states) {
  qv_object::record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  lua_Integer i = 1;
  for (const qv_object::qv_WwiseState& state : states) {
    lua_pushinteger(L, i++);
    state.pushvalue(L);
    lua_settable(L, -3);
  }
}

void pushvalue(lua_State* L, const std::vector<qv_object::qv_List*>& records) {
  qv_object::record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  lua_Integer i = 1;
  for (const qv_object::qv_List* record : records) {
    lua_pushinteger(L, i++);
    record->pushvalue(L);
    lua_settable(L, -3);
  }
}

template <typename T>
std::vector<T> get_arg_array_qvList(lua_State* L, int index) {
  std::vector<T> out;
  if (lua_type(L, index) != LUA_TTABLE) return out;
  const int table = lua_absindex(L, index);
  qv_object::record_lua::reserve_stack(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 2);
      break;
    }
    T record;
    record.set_value_from_luatable(L, lua_gettop(L));
    out.push_back(std::move(record));
    lua_pop(L, 1);
  }
  return out;
}

template std::vector<qv_object::LoudnessRecord> get_arg_array_qvList<qv_object::LoudnessRecord>(lua_State*, int);
template std::vector<qv_object::MiddlewareInfo> get_arg_array_qvList<qv_object::MiddlewareInfo>(lua_State*, int);

}  // namespace lua_utility
