/*
 * Fills a Wwise state's properties from work-unit texts and carries a state group's list of states
 * through Lua and JSON. The group's list is a shared vector that readers append to and never mark
 * as set. parse_real gives locale-independent reals to set_property.
 */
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

namespace qv_object {

using nlohmann::json;

namespace {

// std::stod with "." as the decimal point whatever the process locale: work-unit files always
// write it so. Throws like std::stod.
double parse_real(const std::string& text) {
  // Built on the first call and kept for the process's lifetime, so later calls reuse it.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const char* begin = text.c_str();
  char* end = nullptr;
  // errno is cleared so ERANGE belongs to this call, then restored so the caller's errno is
  // unchanged.
  const int saved_errno = errno;
  errno = 0;
  const double value = strtod_l(begin, &end, c_locale);
  const bool out_of_range = errno == ERANGE;
  errno = saved_errno;
  // Nothing consumed, for example "" or "abc": rejected like std::stod.
  if (end == begin) throw std::invalid_argument("stod");
  // Overflow and underflow both set ERANGE, so "1e999" and "1e-400" both throw.
  if (out_of_range) throw std::out_of_range("stod");
  return value;
}

}  // namespace

// ---- qv_WwiseState -------------------------------------------------------------------------

void qv_WwiseState::set_property(std::string name, std::string text) {
  // No key is empty, so the table walk is skipped.
  if (name.empty()) return;
  bool matched = false;
  for_each_property([&](const char* key, const auto& cell) {
    // A fold cannot stop early, so rows after the first match return at once.
    if (matched || name != key) return;
    matched = true;
    using T = std::decay_t<decltype(cell->value)>;
    // Parse first: a throwing parse leaves the cell as it was.
    if constexpr (std::is_same_v<T, bool>) {
      cell->set(qv_utility::stob(text));
    } else if constexpr (std::is_same_v<T, short>) {
      // "70000" gives 70000 - 65536 = 4464.
      cell->set(low_16_bits(std::stoi(text)));
    } else if constexpr (std::is_same_v<T, int>) {
      cell->set(std::stoi(text));
    } else {
      static_assert(std::is_same_v<T, double>, "state properties are bool, int16, int or double");
      cell->set(parse_real(text));
    }
  });
}

template class qv_Record<qv_WwiseState>;

// ---- qv_WwiseStateGroup --------------------------------------------------------------------

void qv_WwiseStateGroup::state_list::push_lua(lua_State* L, const char* key,
                                              const qv_LitsItem_inner<qv_WwiseStateList>& cell) {
  // Pushed even when unset: the key, then the array, stored into the record's table at -3.
  lua_pushstring(L, key);
  record_lua::push_record_array(L, *cell.value);
  lua_settable(L, -3);
}

void qv_WwiseStateGroup::state_list::read_lua(lua_State* L, qv_LitsItem_inner<qv_WwiseStateList>& cell) {
  // Appends to the shared list and leaves is_set as it was.
  record_lua::read_record_list(L, -1, false, *cell.value);
}

void qv_WwiseStateGroup::state_list::write_json(json& out, const char* key,
                                                const qv_LitsItem_inner<qv_WwiseStateList>& cell) {
  if (!cell.is_set) return;
  // push_back turns the null into an array, so an empty list is written as null.
  json states;  // stays null for an empty list
  for (const qv_WwiseState& state : *cell.value) states.push_back(state.to_json());
  out[key] = std::move(states);
}

void qv_WwiseStateGroup::state_list::read_json(const json& source, const char* key,
                                               qv_LitsItem_inner<qv_WwiseStateList>& cell) {
  if (!source.is_object()) return;
  const auto states = source.find(key);
  if (states == source.end() || !states->is_array()) return;
  std::vector<qv_WwiseState>& list = *cell.value;
  // Earlier states are kept; the new ones are appended after them.
  list.reserve(list.size() + states->size());
  // Each element is built through qv_WwiseState's JSON constructor.
  for (const json& element : *states) list.emplace_back(element);
}

std::vector<qv_WwiseStateGroup> qv_WwiseStateGroup::get_arg_array(lua_State* L, int index) {
  std::vector<qv_WwiseStateGroup> out;
  // true makes the walk stop at the first key that is not a number.
  record_lua::read_record_list(L, index, true, out);
  return out;
}

template class qv_Record<qv_WwiseStateGroup>;

}  // namespace qv_object
