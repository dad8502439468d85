#pragma once
// Lua-side conversions of the front ends: arguments read leniently by position, and results
// pushed back as Lua values. The forms of the records themselves belong to the records
// (core/values/record_lua.h); these are the names the Lua bindings use. No Lua header here;
// the definitions are compiled once per Lua version.
//
// Every reader takes an absolute stack position (the argument number) and leaves the stack
// as it found it. A missing argument or one of another Lua type gives the kind's default;
// nothing is converted between kinds (a numeric string is no number, a number no text).
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/LoudnessRecord.h"
#include "core/values/MiddlewareInfo.h"
#include "core/values/qv_List.h"
#include "core/values/qv_WwiseState.h"
#include "core/values/varType.h"
#include "sdk/host/reaper_types.h"

struct lua_State;

namespace lua_utility {

// ---- scalar arguments ---------------------------------------------------------------------

// A string up to its first NUL byte; anything else "".
std::string get_arg_text(lua_State* L, int index);
// A number with an integer value (a float too, when it has one), cut to its low 32 bits; a
// float without one gives 0; anything but a number gives `fallback`.
int get_arg_int(lua_State* L, int index, int fallback = 0);
// A number as a double; anything else 0.
double get_arg_double(lua_State* L, int index);
// A boolean; anything else (1 and "true" included) gives `fallback`.
bool get_arg_bool(lua_State* L, int index, bool fallback = false);
// A full or light userdata that the host confirms as a live object of the type
// ("ReaProject*", "MediaItem*"); anything else, and any pointer before the host has loaded
// the library, null.
void* get_arg_host_handle(lua_State* L, int index, const char* ctypename);
// A full or light userdata, unchecked (workbook handles: the workbook store checks them).
void* get_arg_pointer(lua_State* L, int index);

// ---- typed values and tables ---------------------------------------------------------------

// get_arg<varType>: true/false as int 1/0, a string as text, a number with an integer value
// inside the int range as int and every other number (a fraction, beyond the int range,
// infinite, NaN) as double; anything else the null void* ("no value").
template <typename T>
T get_arg(lua_State* L, int index);
template <>
varType get_arg<varType>(lua_State* L, int index);

// How deep a table may nest in an options argument; a deeper one (or a table that holds
// itself) is refused.
constexpr int max_table_depth = 64;

// How much of an options argument may be converted again for tables it holds in more than
// one place: one for each entry walked inside a table met before, plus the bytes of its texts
// and keys. Scripts reuse a table a few times (one exclusion list under two entries, one
// subtable in every entry of a list); tables that each hold the next one twice would double
// the JSON at every level. Past the bound the argument is refused as a too-deep one is, while
// the JSON built so far stays within tens of megabytes.
constexpr std::size_t max_repeated_table_cost = std::size_t{1} << 20;

// The table at `index` as a JSON value built into `out`: entries with number keys appended
// in traversal order (an array), entries with string keys as members (an object). Numbers
// with an int value become JSON integers, others JSON floats; booleans JSON 1 and 0; nested
// tables JSON values of their own (null when empty); other values and keys are skipped. A
// value that is no table leaves `out` as it was. Throws nlohmann's type error for a table
// that mixes number and string keys at one level, and qv_error::CommonExeption for one
// nested deeper than max_table_depth or holding tables met before past
// max_repeated_table_cost; the stack is left as it was found either way.
void get_arg_json(lua_State* L, int index, nlohmann::json& out);

// The values of the table at `index`, in traversal order, until the first key that is not a
// number. Exists for std::string (a string's text, "" for any other value) and MediaItem*
// (an item the host confirms, else null: every entry walked gives one element).
template <typename T>
std::vector<T> get_arg_array(lua_State* L, int index);
template <>
std::vector<std::string> get_arg_array<std::string>(lua_State* L, int index);
template <>
std::vector<MediaItem*> get_arg_array<MediaItem*>(lua_State* L, int index);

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

// ---- results -------------------------------------------------------------------------------

// Pushes one value: int as an integer, double as a float, bool as a boolean, text as a string
// (up to its first NUL), a host pointer as light userdata, the untyped void* as nil.
void pushvalue(lua_State* L, const varType& value);

// Pushes a new table: the 1-based array of the texts (each up to its first NUL).
void pushvalue(lua_State* L, const std::vector<std::string>& texts);

// Pushes a new table: each key of the map mapped to its text, in key order.
void pushvalue(lua_State* L, const std::map<std::string, std::string>& texts);

// Pushes a new table: the 1-based array of the states' tables.
void pushvalue(lua_State* L, std::vector<qv_object::qv_WwiseState>& states);

// Pushes a new table: the 1-based array of the records' tables, in order (a list result of a
// binding; pass qv_object::qv_List::to_qvList_array of the result vector).
void pushvalue(lua_State* L, const std::vector<qv_object::qv_List*>& records);

}  // namespace lua_utility
