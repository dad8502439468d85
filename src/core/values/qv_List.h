#pragma once
// Data objects: every result that crosses a script front end is a record of shared value
// cells. A cell knows whether it has been given a value; only set cells are written to Lua
// tables and JSON. Copies of a record share its cells.
//
// This header does not include Lua: records are used by code compiled once for both library
// variants. The Lua side lives in the .cpp files, which are compiled per variant. The records
// themselves derive from the record base (qv_Record.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/varType.h"
#include "sdk/host/reaper_types.h"

struct lua_State;
namespace xlsx {
class Worksheet;
}

namespace qv_object {

// The initial value of a new cell: the value-initialised T, except for a list of states,
// which starts as a new empty list so that the pointer is never null.
template <typename T>
struct cell_initial_value {
  static T make() { return T{}; }
};
template <typename E>
struct cell_initial_value<std::shared_ptr<std::vector<E>>> {
  static std::shared_ptr<std::vector<E>> make() { return std::make_shared<std::vector<E>>(); }
};

template <typename T>
class qv_LitsItem_inner {
 public:
  T value = cell_initial_value<T>::make();
  bool is_set = false;

  // Gives the field a value and marks it set (whatever the value: "", 0 and false count).
  void set(T v) {
    value = std::move(v);
    is_set = true;
  }

  // When set: target[key] = the typed value. typeName matters only for the worksheet cell,
  // whose typed value is an untyped pointer named by it.
  void set_json(nlohmann::json& target, const std::string& key, const std::string& typeName) const;

  // Text cells only. When set: push key and text and store them into the table at -3.
  void push_luavalue(lua_State* L, const std::string& key) const;
  void push_luavalue_convertUTF8(lua_State* L, const std::string& key) const;
  // Text cells only. When set: target[key] = {"string": multi_to_utf8(value)}.
  void set_json_convertUtf8(nlohmann::json& target, const std::string& key) const;
  // Text cells only: the typed text reader, then the value in file-system form.
  void set_value_from_json_convertMultibyte(const nlohmann::json& source, const std::string& key);
};

template <typename T>
using qv_cell = std::shared_ptr<qv_LitsItem_inner<T>>;

template <typename T>
qv_cell<T> make_cell() {
  return std::make_shared<qv_LitsItem_inner<T>>();
}

using ExcelCellMap = std::map<std::string, std::map<std::string, std::string>>;

// The cell operations exist for these value types only.
template <> void qv_LitsItem_inner<double>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <> void qv_LitsItem_inner<int>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <> void qv_LitsItem_inner<short>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <> void qv_LitsItem_inner<bool>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <>
void qv_LitsItem_inner<std::string>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <>
void qv_LitsItem_inner<MediaItem*>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <>
void qv_LitsItem_inner<xlsx::Worksheet*>::set_json(nlohmann::json&, const std::string&, const std::string&) const;
template <> void qv_LitsItem_inner<std::string>::push_luavalue(lua_State*, const std::string&) const;
template <> void qv_LitsItem_inner<std::string>::push_luavalue_convertUTF8(lua_State*, const std::string&) const;
template <> void qv_LitsItem_inner<std::string>::set_json_convertUtf8(nlohmann::json&, const std::string&) const;
template <>
void qv_LitsItem_inner<std::string>::set_value_from_json_convertMultibyte(const nlohmann::json&, const std::string&);

// Reads one field from the JSON object of a record: source[key] must be an object whose
// first member (in key order) has an accepted type name and value; anything else leaves the
// cell untouched. Exists for double, int, bool, text and MediaItem*.
template <typename T>
void set_json_value(qv_LitsItem_inner<T>* cell, const std::string& key, const nlohmann::json& source);
template <> void set_json_value<double>(qv_LitsItem_inner<double>*, const std::string&, const nlohmann::json&);
template <> void set_json_value<int>(qv_LitsItem_inner<int>*, const std::string&, const nlohmann::json&);
template <> void set_json_value<bool>(qv_LitsItem_inner<bool>*, const std::string&, const nlohmann::json&);
template <>
void set_json_value<std::string>(qv_LitsItem_inner<std::string>*, const std::string&, const nlohmann::json&);
template <>
void set_json_value<MediaItem*>(qv_LitsItem_inner<MediaItem*>*, const std::string&, const nlohmann::json&);

// A floating-point number as an int: truncated toward zero. NaN, the infinities and values
// outside the int range have no int value and give 0, like every other unreadable number.
int float_to_int(double number);
// A JSON number as an int: integers keep their low 32 bits, floating-point numbers go
// through float_to_int; anything that is not a number gives 0.
int json_number_to_int(const nlohmann::json& number);
// The low 32 bits of a 64-bit integer, as two's complement: how an int keeps a wider integer.
int low_32_bits(std::uint64_t bits);
// The low 16 bits of an int, as two's complement: how a 16-bit field keeps a wider number.
short low_16_bits(int value);

// Base of every data object. Records are held by value (in vectors of their own type or
// behind shared pointers of their own type) and destroyed as their own type; a qv_List
// pointer never owns, so the destructor is protected and not virtual.
class qv_List {
 public:
  virtual void pushvalue(lua_State* L) const = 0;
  virtual void set_value_from_luatable(lua_State* L, int index) = 0;
  virtual nlohmann::json to_json() const = 0;

  // Non-owning pointers to the elements, in order; valid while the vector stays unchanged.
  template <typename T>
  static std::vector<qv_List*> to_qvList_array(std::vector<T>& list) {
    std::vector<qv_List*> out;
    out.reserve(list.size());
    for (T& element : list) out.push_back(&element);
    return out;
  }
  template <typename T>
  static std::vector<qv_List*> to_qvList_array(std::vector<std::shared_ptr<T>>& list) {
    std::vector<qv_List*> out;
    out.reserve(list.size());
    for (std::shared_ptr<T>& element : list) out.push_back(element.get());
    return out;
  }

 protected:
  qv_List() = default;
  qv_List(const qv_List&) = default;
  qv_List& operator=(const qv_List&) = default;
  ~qv_List() = default;
};

}  // namespace qv_object
