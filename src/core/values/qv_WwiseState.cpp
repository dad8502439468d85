#include <lua.hpp>

#include "core/values/qv_WwiseState.h"

#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/utility/common.h"
#include "core/values/record_lua.h"
#include "frontends/lua_utility.h"

namespace qv_object {

using nlohmann::json;

namespace {

// std::stod with "." as the decimal point whatever the process locale: work-unit files always
// write it so. Throws like std::stod.
double parse_real(const std::string& text) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const char* begin = text.c_str();
  char* end = nullptr;
  const int saved_errno = errno;
  errno = 0;
  const double value = strtod_l(begin, &end, c_locale);
  const bool out_of_range = errno == ERANGE;
  errno = saved_errno;
  if (end == begin) throw std::invalid_argument("stod");
  if (out_of_range) throw std::out_of_range("stod");
  return value;
}

short low_16_bits(int value) {
  return static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// The reader for any field of a state; int16 fields go through the int reader.
template <typename T>
void read_state_field(qv_LitsItem_inner<T>& cell, const char* key, const json& source) {
  if constexpr (std::is_same_v<T, short>) {
    qv_LitsItem_inner<int> wide;
    set_json_value(&wide, key, source);
    if (wide.is_set) cell.set(low_16_bits(wide.value));
  } else {
    set_json_value(&cell, key, source);
  }
}

}  // namespace

// ---- qv_WwiseState -------------------------------------------------------------------------

qv_WwiseState::qv_WwiseState(const json& source) {
  for_each_field([&](const char* key, const auto& cell) { read_state_field(*cell, key, source); });
}

void qv_WwiseState::set_property(std::string name, std::string text) {
  if (name.empty()) return;
  bool matched = false;
  for_each_property([&](const char* key, const auto& cell) {
    if (matched || name != key) return;
    matched = true;
    using T = std::decay_t<decltype(cell->value)>;
    // Parse first: a throwing parse leaves the cell as it was.
    if constexpr (std::is_same_v<T, bool>) {
      cell->set(qv_utility::stob(text));
    } else if constexpr (std::is_same_v<T, short>) {
      cell->set(low_16_bits(std::stoi(text)));
    } else if constexpr (std::is_same_v<T, int>) {
      cell->set(std::stoi(text));
    } else {
      static_assert(std::is_same_v<T, double>, "state properties are bool, int16, int or double");
      cell->set(parse_real(text));
    }
  });
}

void qv_WwiseState::pushvalue(lua_State* L) const { record_lua::push_record(*this, L); }

void qv_WwiseState::set_value_from_luatable(lua_State* L, int index) { record_lua::read_record(*this, L, index); }

json qv_WwiseState::to_json() const { return record_lua::record_to_json(*this); }

// ---- qv_WwiseStateGroup --------------------------------------------------------------------

qv_WwiseStateGroup::qv_WwiseStateGroup(const json& source) {
  set_json_value(ID.get(), "ID", source);
  set_json_value(Name.get(), "Name", source);
  if (!source.is_object()) return;
  const auto states = source.find("State");
  if (states == source.end() || !states->is_array()) return;
  std::vector<qv_WwiseState>& list = *State->value;
  list.reserve(list.size() + states->size());
  for (const json& element : *states) list.emplace_back(element);
}

void qv_WwiseStateGroup::pushvalue(lua_State* L) const {
  record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  record_lua::push_field(L, "ID", *ID);
  record_lua::push_field(L, "Name", *Name);
  lua_pushstring(L, "State");
  lua_utility::pushvalue(L, *State->value);
  lua_settable(L, -3);
}

void qv_WwiseStateGroup::set_value_from_luatable(lua_State* L, int index) {
  record_lua::walk_string_keys(L, index, [&](const std::string& key) {
    if (key == "ID") {
      ID->set(record_lua::read_text(L, -1));
    } else if (key == "Name") {
      Name->set(record_lua::read_text(L, -1));
    } else if (key == "State") {
      // Whatever the keys; the states are appended and the set flag is left as it was.
      record_lua::read_record_list(L, -1, false, *State->value);
    }
  });
}

json qv_WwiseStateGroup::to_json() const {
  json out;
  ID->set_json(out, "ID", std::string());
  Name->set_json(out, "Name", std::string());
  if (State->is_set) {
    json states;  // stays null for an empty list
    for (const qv_WwiseState& state : *State->value) states.push_back(state.to_json());
    out["State"] = std::move(states);
  }
  return out;
}

std::vector<qv_WwiseStateGroup> qv_WwiseStateGroup::get_arg_array(lua_State* L, int index) {
  std::vector<qv_WwiseStateGroup> out;
  record_lua::read_record_list(L, index, true, out);
  return out;
}

}  // namespace qv_object
