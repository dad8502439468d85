#pragma once
// Lua and JSON forms shared by the records. Only for the records' own .cpp files: it includes
// Lua, so every source that includes it must include <lua.hpp> itself as well (that include
// is what makes the build compile the source once per Lua version).
#include <lua.hpp>

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {
namespace record_lua {

// Room for one record's pushing or reading, nested lists included.
constexpr int stack_reserve = 16;
void reserve_stack(lua_State* L);

// Field values in their Lua form.
void push_value(lua_State* L, const std::string& v);  // up to the first NUL byte
void push_value(lua_State* L, double v);              // a float, 3.0 stays a float
void push_value(lua_State* L, int v);
void push_value(lua_State* L, short v);
void push_value(lua_State* L, bool v);
void push_value(lua_State* L, const void* pointer);  // light userdata, nil when null

// Field values read from the Lua value at `index`; any other Lua type gives the empty value.
std::string read_text(lua_State* L, int index);
double read_double(lua_State* L, int index);
// A number with an integer value, its low 32 bits; a float with a fraction, out of the int
// range or NaN gives 0 (float_to_int's rule).
int read_int(lua_State* L, int index);
short read_short(lua_State* L, int index);  // read_int, low 16 bits
bool read_bool(lua_State* L, int index);
void* read_userdata(lua_State* L, int index);  // full or light userdata, else null

inline void read_value(lua_State* L, int index, std::string& out) { out = read_text(L, index); }
inline void read_value(lua_State* L, int index, double& out) { out = read_double(L, index); }
inline void read_value(lua_State* L, int index, int& out) { out = read_int(L, index); }
inline void read_value(lua_State* L, int index, short& out) { out = read_short(L, index); }
inline void read_value(lua_State* L, int index, bool& out) { out = read_bool(L, index); }

// Sets table[key] = value for a set cell; the table is on top of the stack.
template <typename T>
void push_field(lua_State* L, const char* key, const qv_LitsItem_inner<T>& cell) {
  if (!cell.is_set) return;
  lua_pushstring(L, key);
  if constexpr (std::is_pointer_v<T>) {
    push_value(L, static_cast<const void*>(cell.value));
  } else {
    push_value(L, cell.value);
  }
  lua_settable(L, -3);
}

// The text of the string key just below the value on top of the stack, read from a copy so
// that the traversal key itself is never touched.
std::string key_text(lua_State* L);

// Walks the table at `index` with lua_next. For each entry with a string key,
// calls on_entry(key) with the value on top of the stack; the value is popped afterwards.
// The walk ends at the first key that is not a string, with that entry removed, so the stack
// is always left as it was.
template <typename OnEntry>
void walk_string_keys(lua_State* L, int index, OnEntry&& on_entry) {
  const int table = lua_absindex(L, index);
  reserve_stack(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -2) != LUA_TSTRING) {
      lua_pop(L, 2);
      return;
    }
    const std::string key = key_text(L);
    on_entry(key);
    lua_pop(L, 1);
  }
}

// The general forms, for records whose fields are all of the general kinds.
template <typename Record>
void push_record(const Record& record, lua_State* L) {
  reserve_stack(L);
  lua_createtable(L, 0, 0);
  record.for_each_field([&](const char* key, const auto& cell) { push_field(L, key, *cell); });
}

template <typename Record>
void read_record(Record& record, lua_State* L, int index) {
  walk_string_keys(L, index, [&](const std::string& key) {
    bool matched = false;
    record.for_each_field([&](const char* name, const auto& cell) {
      if (matched || key != name) return;
      matched = true;
      read_value(L, -1, cell->value);
      cell->is_set = true;
    });
  });
}

template <typename Record>
nlohmann::json record_to_json(const Record& record) {
  nlohmann::json out;
  record.for_each_field([&](const char* key, const auto& cell) { cell->set_json(out, key, std::string()); });
  return out;
}

template <typename Record>
void read_record_json(Record& record, const nlohmann::json& source) {
  record.for_each_field([&](const char* key, const auto& cell) { set_json_value(cell.get(), key, source); });
}

}  // namespace record_lua
}  // namespace qv_object
