#include <lua.hpp>

#include "frontends/lua_utility.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <variant>

#include "core/errors/qv_error.h"
#include "core/values/record_lua.h"
#include "host/host_api.h"

namespace lua_utility {

namespace record_lua = qv_object::record_lua;

namespace {

// Puts the stack back to where a reader found it when the reader ends by an exception.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() {
    if (lua_gettop(L_) != top_) lua_settop(L_, top_);
  }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* L_;
  int top_;
};

// Walks the table at `table` with lua_next until the first key that is not a number; calls
// on_value(value index) for each entry, then pops the value.
template <typename OnValue>
void walk_number_keys(lua_State* L, int table, OnValue&& on_value) {
  record_lua::reserve_stack(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -2) != LUA_TNUMBER) {
      lua_pop(L, 2);
      return;
    }
    on_value(lua_gettop(L));
    lua_pop(L, 1);
  }
}

// ---- tables as JSON ------------------------------------------------------------------------

// What the conversion of one argument has met so far. A table met again is converted again
// (scripts reuse tables), but what is converted inside such a repeat is paid for: tables that
// hold the next one in two places, level after level, would otherwise double the JSON at each
// level.
struct Conversion {
  std::unordered_set<const void*> met;  // every table entered
  int openRepeats = 0;                  // tables being converted again, one inside the other
  std::size_t repeatedCost = 0;         // entries, and bytes of their texts, converted again
};

// Adds to the cost of what is converted again; nothing outside a repeat, since a first visit
// is proportional to the script's own data.
void pay(Conversion& conversion, std::size_t cost) {
  if (conversion.openRepeats == 0) return;
  conversion.repeatedCost += cost;
  if (conversion.repeatedCost > max_repeated_table_cost) throw qv_error::CommonExeption(qv_error::Unexpected);
}

void table_to_json(lua_State* L, int table, nlohmann::json& out, int depth, Conversion& conversion);

// The value at `index` as JSON; false for a kind that adds nothing.
bool value_to_json(lua_State* L, int index, nlohmann::json& out, int depth, Conversion& conversion) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      int isInteger = 0;
      const lua_Integer whole = lua_tointegerx(L, index, &isInteger);
      const int d = isInteger ? qv_object::low_32_bits(static_cast<std::uint64_t>(whole)) : 0;
      const double e = static_cast<double>(lua_tonumberx(L, index, nullptr));
      if (e == static_cast<double>(d)) {
        out = d;
      } else {
        out = e;
      }
      return true;
    }
    case LUA_TSTRING:
      // Paid before it is copied, so a long text held many times stops before it fills memory.
      pay(conversion, lua_rawlen(L, index));
      out = record_lua::read_text(L, index);
      return true;
    case LUA_TBOOLEAN:
      out = lua_toboolean(L, index) != 0 ? 1 : 0;
      return true;
    case LUA_TTABLE:
      table_to_json(L, index, out, depth + 1, conversion);
      return true;
    default:
      return false;
  }
}

void table_to_json(lua_State* L, int table, nlohmann::json& out, int depth, Conversion& conversion) {
  // A table that holds itself would otherwise be walked until the process runs out of stack.
  if (depth > max_table_depth) throw qv_error::CommonExeption(qv_error::Unexpected);
  // Each level keeps a key and a value on the stack while the level below is walked.
  if (!lua_checkstack(L, 3)) throw std::bad_alloc();
  // A failure ends the whole conversion, so the count needs no undoing on the way out.
  const bool repeat = !conversion.met.insert(lua_topointer(L, table)).second;
  if (repeat) ++conversion.openRepeats;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    const int keyType = lua_type(L, -2);
    // Every entry walked is paid for, those that add nothing too: they cost the walk its time.
    pay(conversion, 1 + (keyType == LUA_TSTRING ? lua_rawlen(L, -2) : 0));
    if (keyType == LUA_TNUMBER || keyType == LUA_TSTRING) {
      nlohmann::json value;
      if (value_to_json(L, lua_gettop(L), value, depth, conversion)) {
        if (keyType == LUA_TNUMBER) {
          out.push_back(std::move(value));
        } else {
          out[record_lua::key_text(L)] = std::move(value);
        }
      }
    }
    lua_pop(L, 1);
  }
  if (repeat) --conversion.openRepeats;
}

}  // namespace

// ---- scalar arguments ---------------------------------------------------------------------

std::string get_arg_text(lua_State* L, int index) { return record_lua::read_text(L, index); }

int get_arg_int(lua_State* L, int index, int fallback) {
  if (lua_type(L, index) != LUA_TNUMBER) return fallback;
  int isInteger = 0;
  const lua_Integer n = lua_tointegerx(L, index, &isInteger);
  return isInteger ? qv_object::low_32_bits(static_cast<std::uint64_t>(n)) : 0;
}

double get_arg_double(lua_State* L, int index) { return record_lua::read_double(L, index); }

bool get_arg_bool(lua_State* L, int index, bool fallback) {
  if (lua_type(L, index) != LUA_TBOOLEAN) return fallback;
  return lua_toboolean(L, index) != 0;
}

void* get_arg_host_handle(lua_State* L, int index, const char* ctypename) {
  void* pointer = record_lua::read_userdata(L, index);
  return pointer != nullptr && host_api::valid(pointer, ctypename) ? pointer : nullptr;
}

void* get_arg_pointer(lua_State* L, int index) { return record_lua::read_userdata(L, index); }

// ---- typed values and tables ---------------------------------------------------------------

template <>
varType get_arg<varType>(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return varType(std::in_place_index<0>, lua_toboolean(L, index) != 0 ? 1 : 0);
    case LUA_TSTRING:
      return varType(std::in_place_index<3>, record_lua::read_text(L, index));
    case LUA_TNUMBER: {
      const double x = static_cast<double>(lua_tonumberx(L, index, nullptr));
      // Only a whole number that an int holds is an int; the comparisons are false for NaN.
      if (x == std::floor(x) && x >= -2147483648.0 && x <= 2147483647.0) {
        return varType(std::in_place_index<0>, static_cast<int>(x));
      }
      return varType(std::in_place_index<1>, x);
    }
    default:
      return varType(std::in_place_index<8>, nullptr);
  }
}

void get_arg_json(lua_State* L, int index, nlohmann::json& out) {
  if (lua_type(L, index) != LUA_TTABLE) return;
  StackGuard guard(L);
  Conversion conversion;
  table_to_json(L, lua_absindex(L, index), out, 1, conversion);
}

template <>
std::vector<std::string> get_arg_array<std::string>(lua_State* L, int index) {
  std::vector<std::string> out;
  if (lua_type(L, index) != LUA_TTABLE) return out;
  walk_number_keys(L, lua_absindex(L, index), [&](int value) { out.push_back(record_lua::read_text(L, value)); });
  return out;
}

template <>
std::vector<MediaItem*> get_arg_array<MediaItem*>(lua_State* L, int index) {
  std::vector<MediaItem*> out;
  if (lua_type(L, index) != LUA_TTABLE) return out;
  walk_number_keys(L, lua_absindex(L, index), [&](int value) {
    out.push_back(static_cast<MediaItem*>(get_arg_host_handle(L, value, "MediaItem*")));
  });
  return out;
}

template <typename T>
std::vector<T> get_arg_array_qvList(lua_State* L, int index) {
  std::vector<T> out;
  qv_object::record_lua::read_record_list(L, index, false, out);
  return out;
}

template std::vector<qv_object::LoudnessRecord> get_arg_array_qvList<qv_object::LoudnessRecord>(lua_State*, int);
template std::vector<qv_object::MiddlewareInfo> get_arg_array_qvList<qv_object::MiddlewareInfo>(lua_State*, int);

// ---- results -------------------------------------------------------------------------------

void pushvalue(lua_State* L, const varType& value) {
  std::visit(
      [L](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          lua_pushinteger(L, v);
        } else if constexpr (std::is_same_v<T, double>) {
          lua_pushnumber(L, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          lua_pushboolean(L, v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, std::string>) {
          lua_pushstring(L, v.c_str());
        } else if constexpr (std::is_same_v<T, void*>) {
          lua_pushnil(L);  // the untyped pointer means "no value", whatever it points at
        } else {
          lua_pushlightuserdata(L, v);  // a host handle
        }
      },
      value);
}

void pushvalue(lua_State* L, const std::vector<std::string>& texts) {
  record_lua::reserve_stack(L);
  lua_createtable(L, static_cast<int>(texts.size()), 0);
  lua_Integer i = 1;
  for (const std::string& text : texts) {
    lua_pushinteger(L, i++);
    lua_pushstring(L, text.c_str());
    lua_settable(L, -3);
  }
}

void pushvalue(lua_State* L, const std::map<std::string, std::string>& texts) {
  record_lua::push_text_map(L, texts);
}

void pushvalue(lua_State* L, std::vector<qv_object::qv_WwiseState>& states) {
  record_lua::push_record_array(L, states);
}

void pushvalue(lua_State* L, const std::vector<qv_object::qv_List*>& records) {
  record_lua::push_record_array(L, records);
}

}  // namespace lua_utility
