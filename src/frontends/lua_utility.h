#pragma once
// Lua-side conversions of the front ends: lists of records to Lua arrays and back. The forms
// themselves belong to the records (core/values/record_lua.h); these are the names the Lua
// bindings use. No Lua header here; the definitions are compiled once per Lua version.
#include <map>
#include <string>
#include <vector>

#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "core/values/qv_List.h"
#include "core/values/qv_WwiseState.h"

struct lua_State;

namespace lua_utility {

// Pushes a new table: each key of the map mapped to its text, in key order.
void pushvalue(lua_State* L, const std::map<std::string, std::string>& texts);

// Pushes a new table: the 1-based array of the states' tables.
void pushvalue(lua_State* L, std::vector<qv_object::qv_WwiseState>& states);

// Pushes a new table: the 1-based array of the records' tables, in order (a list result of a
// binding; pass qv_object::qv_List::to_qvList_array of the result vector).
void pushvalue(lua_State* L, const std::vector<qv_object::qv_List*>& records);

// Reads the Lua array at argument `index` into records: each element that is a table becomes
// a default record filled from it; the walk ends at the first element that is not a table.
// A value that is not a table gives an empty vector. The stack is left as it was.
// Exists for LoudnessRecord and MiddlewareInfo.
template <typename T>
std::vector<T> get_arg_array_qvList(lua_State* L, int index);

extern template std::vector<qv_object::LoudnessRecord> get_arg_array_qvList<qv_object::LoudnessRecord>(lua_State*,
                                                                                                       int);
extern template std::vector<qv_object::MiddlewareInfo> get_arg_array_qvList<qv_object::MiddlewareInfo>(lua_State*,
                                                                                                       int);

}  // namespace lua_utility
