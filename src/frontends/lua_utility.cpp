#include <lua.hpp>

#include "frontends/lua_utility.h"

#include "core/values/record_lua.h"

namespace lua_utility {

void pushvalue(lua_State* L, const std::map<std::string, std::string>& texts) {
  qv_object::record_lua::push_text_map(L, texts);
}

void pushvalue(lua_State* L, std::vector<qv_object::qv_WwiseState>& states) {
  qv_object::record_lua::push_record_array(L, states);
}

void pushvalue(lua_State* L, const std::vector<qv_object::qv_List*>& records) {
  qv_object::record_lua::push_record_array(L, records);
}

template <typename T>
std::vector<T> get_arg_array_qvList(lua_State* L, int index) {
  std::vector<T> out;
  qv_object::record_lua::read_record_list(L, index, false, out);
  return out;
}

template std::vector<qv_object::LoudnessRecord> get_arg_array_qvList<qv_object::LoudnessRecord>(lua_State*, int);
template std::vector<qv_object::MiddlewareInfo> get_arg_array_qvList<qv_object::MiddlewareInfo>(lua_State*, int);

}  // namespace lua_utility
