/*
 * Converts numbers between JSON, Lua and int ranges, writes typed cells to JSON, reads typed JSON
 * values back into cells, and supplies the Lua push and read helpers the record forms use. The
 * JSON readers accept only their own tagged shape, {"type": value], and otherwise leave the cell
 * as it was. The Lua read_ helpers turn a value of the wrong type into an empty or zero result
 * rather than raising an error.
 */
#include <lua.hpp>

#include "core/values/qv_List.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "core/utility/common.h"
#include "core/values/record_lua.h"
#include "core/values/typed_json.h"

namespace qv_object {

using nlohmann::json;

// ---- numbers -------------------------------------------------------------------------------

int float_to_int(double number) {
  // The comparisons are false for NaN; the bounds are exact in double.
  if (!(number > -2147483649.0 && number < 2147483648.0)) return 0;
  // Truncates toward zero, so 2147483647.9 gives 2147483647 and -2.5 gives -2.
  return static_cast<int>(number);
}

// Keeps the low 32 bits as two's complement: 0x100000005 gives 5 and 0xFFFFFFFF gives -1.
int low_32_bits(std::uint64_t bits) { return static_cast<int>(static_cast<std::uint32_t>(bits)); }

// Does the same for 16 bits: 70000 (0x11170) gives 0x1170, which is 4464, and 65535 gives -1.
short low_16_bits(int value) { return static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value))); }

int json_number_to_int(const json& number) {
  switch (number.type()) {
    case json::value_t::number_integer:
      // Integers, signed or unsigned, wrap to their low 32 bits, so 4294967301 gives 5. Floats
      // instead truncate, and an out-of-range float gives 0.
      return low_32_bits(static_cast<std::uint64_t>(number.get<std::int64_t>()));
    case json::value_t::number_unsigned:
      return low_32_bits(number.get<std::uint64_t>());
    case json::value_t::number_float:
      return float_to_int(number.get<double>());
    default:
      return 0;
  }
}

// ---- cells to JSON -------------------------------------------------------------------------

template <>
void qv_LitsItem_inner<double>::set_json(json& target, const std::string& key, const std::string&) const {
  // An unset cell writes nothing, so the key stays absent. The in_place_index chooses which
  // varType alternative holds the value.
  if (is_set) target[key] = typed_json(varType(std::in_place_index<1>, value));
}
template <>
void qv_LitsItem_inner<int>::set_json(json& target, const std::string& key, const std::string&) const {
  if (is_set) target[key] = typed_json(varType(std::in_place_index<0>, value));
}
template <>
void qv_LitsItem_inner<short>::set_json(json& target, const std::string& key, const std::string&) const {
  if (is_set) target[key] = typed_json(varType(std::in_place_index<0>, static_cast<int>(value)));
}
template <>
void qv_LitsItem_inner<bool>::set_json(json& target, const std::string& key, const std::string&) const {
  if (is_set) target[key] = typed_json(varType(std::in_place_index<2>, value));
}
template <>
void qv_LitsItem_inner<std::string>::set_json(json& target, const std::string& key, const std::string&) const {
  if (is_set) target[key] = typed_json(varType(std::in_place_index<3>, value));
}
template <>
void qv_LitsItem_inner<MediaItem*>::set_json(json& target, const std::string& key, const std::string&) const {
  if (is_set) target[key] = typed_json(varType(std::in_place_index<5>, value));
}
template <>
void qv_LitsItem_inner<xlsx::Worksheet*>::set_json(json& target, const std::string& key,
                                                    const std::string& typeName) const {
  if (is_set) {
    // The pointer is stored as the void* alternative and tagged with the caller's typeName, such
    // as "ExcelWorksheet*".
    target[key] = typed_json(varType(std::in_place_index<8>, static_cast<void*>(value)), typeName);
  }
}

// ---- text cells with file-system conversions ---------------------------------------------

template <>
void qv_LitsItem_inner<std::string>::push_luavalue(lua_State* L, const std::string& key) const {
  // Sets table[key] = value on the table on top of the stack, and an unset cell adds no key.
  // lua_pushstring stops the text at its first NUL byte.
  if (!is_set) return;
  lua_pushstring(L, key.c_str());
  lua_pushstring(L, value.c_str());
  lua_settable(L, -3);
}

template <>
void qv_LitsItem_inner<std::string>::push_luavalue_convertUTF8(lua_State* L, const std::string& key) const {
  if (!is_set) return;
  lua_pushstring(L, key.c_str());
  // Only the pushed copy is converted to UTF-8; the cell keeps its multibyte text.
  lua_pushstring(L, qv_utility::multi_to_utf8(value).c_str());
  lua_settable(L, -3);
}

template <>
void qv_LitsItem_inner<std::string>::set_json_convertUtf8(json& target, const std::string& key) const {
  // Writes the same {"string": ...} shape as set_json, but with UTF-8 text.
  if (is_set) target[key] = json{{"string", qv_utility::multi_to_utf8(value)}};
}

template <>
void qv_LitsItem_inner<std::string>::set_value_from_json_convertMultibyte(const json& source, const std::string& key) {
  // The string reader stores the UTF-8 text first, and the next line turns it into the multibyte
  // form the cell holds, so the order matters.
  set_json_value(this, key, source);
  value = qv_utility::utf8_to_multi(value);
}

// ---- typed value readers -------------------------------------------------------------------

namespace {

// The first member (in key order) of the typed value source[key], or null when there is none.
const json::object_t::value_type* typed_member(const json& source, const std::string& key) {
  // For {"x": {"int": 3}} and key "x" this returns the pair ("int", 3). nlohmann's default object
  // keeps keys sorted, so {"double": 1, "string": "a"} yields "double". A non-object value or an
  // empty object gives null.
  if (!source.is_object()) return nullptr;
  const auto found = source.find(key);
  if (found == source.end() || !found->is_object()) return nullptr;
  const json::object_t& typed = found->get_ref<const json::object_t&>();
  if (typed.empty()) return nullptr;
  return &*typed.begin();
}

bool is_number_type_name(const std::string& name) { return name == "double" || name == "int"; }

}  // namespace

template <>
void set_json_value<double>(qv_LitsItem_inner<double>* cell, const std::string& key, const json& source) {
  const auto* member = typed_member(source, key);
  // A double cell accepts a JSON number tagged "double" or "int", so {"int": 3} gives 3.0.
  if (member == nullptr || !is_number_type_name(member->first) || !member->second.is_number()) return;
  cell->set(member->second.get<double>());
}

template <>
void set_json_value<int>(qv_LitsItem_inner<int>* cell, const std::string& key, const json& source) {
  const auto* member = typed_member(source, key);
  if (member == nullptr || !is_number_type_name(member->first) || !member->second.is_number()) return;
  // A value tagged "double" such as 3.9 gives 3. An integer past the int range wraps as
  // json_number_to_int decides.
  cell->set(json_number_to_int(member->second));
}

template <>
void set_json_value<bool>(qv_LitsItem_inner<bool>* cell, const std::string& key, const json& source) {
  const auto* member = typed_member(source, key);
  if (member == nullptr || member->first != "bool" || !member->second.is_boolean()) return;
  cell->set(member->second.get<bool>());
}

template <>
void set_json_value<std::string>(qv_LitsItem_inner<std::string>* cell, const std::string& key, const json& source) {
  const auto* member = typed_member(source, key);
  if (member == nullptr || member->first != "string" || !member->second.is_string()) return;
  cell->set(member->second.get_ref<const std::string&>());
}

template <>
void set_json_value<MediaItem*>(qv_LitsItem_inner<MediaItem*>* cell, const std::string& key, const json& source) {
  const auto* member = typed_member(source, key);
  // Only what varType_to_json writes for a pointer: an unsigned integer.
  if (member == nullptr || member->first != "MediaItem*" || !member->second.is_number_unsigned()) return;
  cell->set(reinterpret_cast<MediaItem*>(static_cast<std::uintptr_t>(member->second.get<std::uint64_t>())));
}

// ---- Lua forms -----------------------------------------------------------------------------

namespace record_lua {

void reserve_stack(lua_State* L) {
  // Asks Lua for stack_reserve free slots and throws std::bad_alloc when the stack cannot grow, so
  // the caller can push that many values afterwards.
  if (!lua_checkstack(L, stack_reserve)) throw std::bad_alloc();
}

void push_value(lua_State* L, const std::string& v) { lua_pushstring(L, v.c_str()); }
void push_value(lua_State* L, double v) { lua_pushnumber(L, v); }
void push_value(lua_State* L, int v) { lua_pushinteger(L, v); }
void push_value(lua_State* L, short v) { lua_pushinteger(L, v); }
void push_value(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
void push_value(lua_State* L, const void* pointer) {
  if (pointer == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushlightuserdata(L, const_cast<void*>(pointer));
  }
}

std::string read_text(lua_State* L, int index) {
  // Accepts only real strings; a number is not turned into text here.
  if (lua_type(L, index) != LUA_TSTRING) return std::string();
  return std::string(lua_tolstring(L, index, nullptr));  // up to the first NUL byte
}

double read_double(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER) return 0.0;
  return static_cast<double>(lua_tonumberx(L, index, nullptr));
}

int read_int(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER) return 0;
  // The integer subtype wraps to its low 32 bits. A float such as 3.0 gives 3, while 3.5, NaN or
  // 1e20 gives 0.
  if (lua_isinteger(L, index)) {
    return low_32_bits(static_cast<std::uint64_t>(lua_tointegerx(L, index, nullptr)));
  }
  const double number = static_cast<double>(lua_tonumberx(L, index, nullptr));
  if (std::trunc(number) != number) return 0;  // a fraction (NaN compares unequal too)
  return float_to_int(number);
}

// Wraps twice, first through read_int's 32 bits and then to 16 bits, so 70000 gives 4464.
short read_short(lua_State* L, int index) { return low_16_bits(read_int(L, index)); }

bool read_bool(lua_State* L, int index) {
  // Only a real boolean counts, so nil, 0 and strings all give false.
  if (lua_type(L, index) != LUA_TBOOLEAN) return false;
  return lua_toboolean(L, index) != 0;
}

void* read_userdata(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TUSERDATA && type != LUA_TLIGHTUSERDATA) return nullptr;
  return lua_touserdata(L, index);
}

std::string key_text(lua_State* L) {
  // Expects the lua_next layout, with the key at -2. The key is copied before conversion because
  // lua_tolstring turns a number key into a string in place, which would disturb the table walk.
  lua_pushvalue(L, -2);
  std::string key(lua_tolstring(L, -1, nullptr));  // up to the first NUL byte
  lua_pop(L, 1);
  return key;
}

void push_text_map(lua_State* L, const std::map<std::string, std::string>& texts) {
  // Leaves the new table on top for the caller to store; an empty map gives an empty table.
  reserve_stack(L);
  lua_createtable(L, 0, 0);
  for (const auto& entry : texts) {
    lua_pushstring(L, entry.first.c_str());
    lua_pushstring(L, entry.second.c_str());
    lua_settable(L, -3);
  }
}

}  // namespace record_lua
}  // namespace qv_object
