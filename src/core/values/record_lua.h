#pragma once
// The Lua and JSON forms of the records: the general forms of the value types, the operations
// of the record base and the Lua lists of records. It includes Lua, so every source that
// includes it must include <lua.hpp> itself as well (that include is what makes the build
// compile the source once per Lua version). A record's source file instantiates its base
// here: `template class qv_Record<TheRecord>;`.
#include <lua.hpp>

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"
#include "core/values/qv_Record.h"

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

// Walks the table at `index` in traversal order: each value that is a table becomes a default
// Record filled from it and appended to `out`. The walk ends at the first value that is not a
// table or, with number_keys_only, at the first key that is not a number; that entry is
// removed, so the stack is left as it was. A value at `index` that is no table adds nothing.
template <typename Record>
void read_record_list(lua_State* L, int index, bool number_keys_only, std::vector<Record>& out) {
  if (lua_type(L, index) != LUA_TTABLE) return;
  const int table = lua_absindex(L, index);
  reserve_stack(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if ((number_keys_only && lua_type(L, -2) != LUA_TNUMBER) || lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 2);
      return;
    }
    Record record;
    record.set_value_from_luatable(L, lua_gettop(L));
    out.push_back(std::move(record));
    lua_pop(L, 1);
  }
}

// A list element as a record: the element itself, or the record a pointer points at.
template <typename Record>
const Record& as_record(const Record& record) {
  return record;
}
template <typename Record>
const Record& as_record(Record* record) {
  return *record;
}

// Pushes a new table: the 1-based array of the records' tables, in order.
template <typename List>
void push_record_array(lua_State* L, const List& list) {
  reserve_stack(L);
  lua_createtable(L, 0, 0);
  lua_Integer i = 1;
  for (const auto& element : list) {
    lua_pushinteger(L, i++);
    as_record(element).pushvalue(L);
    lua_settable(L, -3);
  }
}

// Pushes a new table: each key of the map mapped to its text, in key order.
void push_text_map(lua_State* L, const std::map<std::string, std::string>& texts);

}  // namespace record_lua

// ---- the general forms ---------------------------------------------------------------------

template <typename T>
void general_form::push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<T>& cell) {
  record_lua::push_field(L, key, cell);
}

template <typename T>
void general_form::read_lua(lua_State* L, qv_LitsItem_inner<T>& cell) {
  if constexpr (std::is_pointer_v<T>) {
    cell.set(static_cast<T>(record_lua::read_userdata(L, -1)));
  } else {
    T value{};
    record_lua::read_value(L, -1, value);
    cell.set(std::move(value));
  }
}

template <typename T>
void general_form::write_json(nlohmann::json& out, const char* key, const qv_LitsItem_inner<T>& cell) {
  cell.set_json(out, key, std::string());
}

template <typename T>
void general_form::read_json(const nlohmann::json& source, const char* key, qv_LitsItem_inner<T>& cell) {
  if constexpr (std::is_same_v<T, short>) {
    qv_LitsItem_inner<int> wide;
    set_json_value(&wide, key, source);
    if (wide.is_set) cell.set(low_16_bits(wide.value));
  } else {
    set_json_value(&cell, key, source);
  }
}

// ---- the record base -----------------------------------------------------------------------

template <typename Record>
void qv_Record<Record>::pushvalue(lua_State* L) const {
  record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  for_each_row([&](const auto& row) {
    using Form = typename std::decay_t<decltype(row)>::form;
    Form::push_lua(L, row.key, *(self().*row.cell));
  });
}

template <typename Record>
void qv_Record<Record>::set_value_from_luatable(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) return;
  record_lua::walk_string_keys(L, index, [&](const std::string& key) {
    // The first row with that key reads the value; a key of no row is passed over.
    std::apply(
        [&](const auto&... rows) {
          const auto read_if_named = [&](const auto& row) {
            if (key != row.key) return false;
            using Form = typename std::decay_t<decltype(row)>::form;
            Form::read_lua(L, *(self().*row.cell));
            return true;
          };
          static_cast<void>((read_if_named(rows) || ...));
        },
        Record::fields());
  });
}

template <typename Record>
nlohmann::json qv_Record<Record>::to_json() const {
  nlohmann::json out;  // stays null while no field is set
  for_each_row([&](const auto& row) {
    using Form = typename std::decay_t<decltype(row)>::form;
    Form::write_json(out, row.key, *(self().*row.cell));
  });
  return out;
}

template <typename Record>
void qv_Record<Record>::read_json(const nlohmann::json& source) {
  for_each_row([&](const auto& row) {
    using Form = typename std::decay_t<decltype(row)>::form;
    Form::read_json(source, row.key, *(self().*row.cell));
  });
}

}  // namespace qv_object
