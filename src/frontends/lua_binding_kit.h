#pragma once
// The small kit every Lua binding is built from, so that a binding says only which operation
// it calls with which arguments and what it pushes:
//
//   int QV_FERN::l_Excel_OpenWorksheet(lua_State* L) {
//     return kit::call<2, kit::nil>(L, qv_api::Excel::Excel_OpenWorksheet, kit::document, kit::text);
//   }
//
// call<Min, Failure> reads the arguments at positions 1, 2, ... with the readers given, calls
// the operation and pushes its result; run<Min, Failure> runs a lambda that does the same by
// hand where a binding fills output arguments. Both run the body in the one guarded region of
// a binding: fewer than Min values on the stack store code 44 and end the binding before any
// argument is read; every exception, and a null result where a result is required, ends it
// with its Failure result, pushed on the stack as the binding found it. A binding never
// raises a Lua error and stores no code but 44: the operations store their own.
#include <lua.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"
#include "core/values/RenderingOptions.h"
#include "core/values/qv_List.h"
#include "frontends/lua_utility.h"
#include "host/GAINSMITH.h"
#include "host/render.h"
#include "sdk/xlsx/Document.h"

namespace lua_binding_kit {

// ---- failure results -----------------------------------------------------------------------

template <int N>
struct nils {
  static constexpr int count = N;
  static void push(lua_State* L) {
    for (int i = 0; i < N; ++i) lua_pushnil(L);
  }
};
using nil = nils<1>;

struct nothing {
  static constexpr int count = 0;
  static void push(lua_State*) {}
};

struct false_value {
  static constexpr int count = 1;
  static void push(lua_State* L) { lua_pushboolean(L, 0); }
};

struct empty_text {
  static constexpr int count = 1;
  static void push(lua_State* L) { lua_pushstring(L, ""); }
};

template <int N>
struct empty_tables {
  static constexpr int count = N;
  static void push(lua_State* L) {
    for (int i = 0; i < N; ++i) lua_createtable(L, 0, 0);
  }
};

// The minimum argument count of a binding that takes whatever it is given.
inline constexpr int no_minimum = 0;

// Thrown where an operation hands back a null result: the binding ends with its failure
// result and stores nothing, so the operation's own code stays.
struct null_result {};

// ---- the guarded region --------------------------------------------------------------------

template <int Min, typename Failure, typename Body>
int run(lua_State* L, Body&& body) noexcept {
  const int arguments = lua_gettop(L);
  try {
    if (arguments < Min) {
      Bridge_IF::set_errorCode(qv_error::TooFewArguments);
      throw qv_error::CommonExeption(qv_error::TooFewArguments);
    }
    const int results = std::forward<Body>(body)();
    return results;
  } catch (...) {
  }
  // Whatever a failed body pushed on the way is not part of the answer.
  lua_settop(L, arguments);
  Failure::push(L);
  return Failure::count;
}

// ---- argument readers: (lua_State*, position) -> value ---------------------------------------

inline std::string text(lua_State* L, int i) { return lua_utility::get_arg_text(L, i); }
inline int integer(lua_State* L, int i) { return lua_utility::get_arg_int(L, i); }
template <int Fallback>
int integer_or(lua_State* L, int i) {
  return lua_utility::get_arg_int(L, i, Fallback);
}
inline double real(lua_State* L, int i) { return lua_utility::get_arg_double(L, i); }
inline bool flag(lua_State* L, int i) { return lua_utility::get_arg_bool(L, i); }
// A flag that only the boolean false turns off.
inline bool flag_on_unless_false(lua_State* L, int i) { return lua_utility::get_arg_bool(L, i, true); }

inline ReaProject* project(lua_State* L, int i) {
  return static_cast<ReaProject*>(lua_utility::get_arg_host_handle(L, i, "ReaProject*"));
}
inline MediaItem* item(lua_State* L, int i) {
  return static_cast<MediaItem*>(lua_utility::get_arg_host_handle(L, i, "MediaItem*"));
}
inline xlsx::Document* document(lua_State* L, int i) {
  return static_cast<xlsx::Document*>(lua_utility::get_arg_pointer(L, i));
}
inline xlsx::Worksheet* worksheet(lua_State* L, int i) {
  return static_cast<xlsx::Worksheet*>(lua_utility::get_arg_pointer(L, i));
}

inline varType typed(lua_State* L, int i) { return lua_utility::get_arg<varType>(L, i); }
inline nlohmann::json options(lua_State* L, int i) {
  nlohmann::json out;  // stays null unless a table is there
  lua_utility::get_arg_json(L, i, out);
  return out;
}
inline std::vector<std::string> texts(lua_State* L, int i) { return lua_utility::get_arg_array<std::string>(L, i); }
inline std::vector<MediaItem*> items(lua_State* L, int i) { return lua_utility::get_arg_array<MediaItem*>(L, i); }
inline std::vector<qv_object::LoudnessRecord> loudness_table(lua_State* L, int i) {
  return lua_utility::get_arg_array_qvList<qv_object::LoudnessRecord>(L, i);
}
inline std::vector<qv_object::MiddlewareInfo> volume_list(lua_State* L, int i) {
  return lua_utility::get_arg_array_qvList<qv_object::MiddlewareInfo>(L, i);
}
// Passed on unchanged; the operation decides what a value outside its range means.
inline qv_api::GAINSMITH::VolumeType volume_type(lua_State* L, int i) {
  return static_cast<qv_api::GAINSMITH::VolumeType>(lua_utility::get_arg_int(L, i));
}
inline qv_object::RenderingOptions render_options(lua_State* L, int i) {
  qv_object::RenderingOptions out;
  out.set_value_from_luatable(L, i);
  return out;
}

// ---- results: push(L, values...) pushes each value and returns how many were pushed ----------

inline int push_one(lua_State* L, bool value) {
  lua_pushboolean(L, value ? 1 : 0);
  return 1;
}
inline int push_one(lua_State* L, int value) {
  lua_pushinteger(L, value);
  return 1;
}
inline int push_one(lua_State* L, double value) {
  lua_pushnumber(L, value);
  return 1;
}
inline int push_one(lua_State* L, const std::string& value) {
  lua_pushstring(L, value.c_str());
  return 1;
}
inline int push_one(lua_State* L, const varType& value) {
  lua_utility::pushvalue(L, value);
  return 1;
}
inline int push_one(lua_State* L, const std::vector<std::string>& texts) {
  lua_utility::pushvalue(L, texts);
  return 1;
}
// A workbook handle: light userdata, nil when null.
template <typename T>
int push_one(lua_State* L, T* handle) {
  if (handle == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushlightuserdata(L, handle);
  }
  return 1;
}
// A record as its table.
template <typename R, typename = std::enable_if_t<std::is_base_of_v<qv_object::qv_List, R>>>
int push_one(lua_State* L, const R& record) {
  record.pushvalue(L);
  return 1;
}
// A list of records (or of shared pointers to records) as a 1-based array of their tables.
template <typename E>
struct is_record : std::is_base_of<qv_object::qv_List, E> {};
template <typename E>
struct is_record<std::shared_ptr<E>> : std::is_base_of<qv_object::qv_List, E> {};
template <typename E, typename = std::enable_if_t<is_record<E>::value>>
int push_one(lua_State* L, std::vector<E>& records) {
  lua_utility::pushvalue(L, qv_object::qv_List::to_qvList_array(records));
  return 1;
}
// A shared result: what it points at; a null one ends the binding with its failure result.
template <typename T>
int push_one(lua_State* L, const std::shared_ptr<T>& result) {
  if (!result) throw null_result();
  return push_one(L, *result);
}
// The results go on the stack in the order the script receives them, so each push is its own
// statement (or a comma fold): the operands of + may be evaluated in any order.
inline int push_one(lua_State* L, const qv_api::render::RenderedFileLists& files) {
  int count = push_one(L, files.primary);
  count += push_one(L, files.secondary);
  return count;
}

template <typename... Values>
int push(lua_State* L, Values&&... values) {
  int count = 0;
  ((count += push_one(L, std::forward<Values>(values))), ...);
  return count;
}

// ---- one operation, its arguments read by position -------------------------------------------

namespace detail {

template <typename Readers, std::size_t... I>
auto read_all(lua_State* L, const Readers& readers, std::index_sequence<I...>) {
  // Braced initialisation reads the arguments in position order.
  return std::tuple<decltype(std::get<I>(readers)(L, 1))...>{std::get<I>(readers)(L, static_cast<int>(I) + 1)...};
}

}  // namespace detail

template <int Min, typename Failure, typename Operation, typename... Readers>
int call(lua_State* L, Operation&& operation, Readers... readers) {
  return run<Min, Failure>(L, [&]() -> int {
    auto arguments = detail::read_all(L, std::make_tuple(readers...), std::index_sequence_for<Readers...>{});
    auto result = std::apply(operation, arguments);
    return push(L, result);
  });
}

// The same for an operation whose result the binding does not hand on: no results, whatever
// the outcome (the error bridge tells it).
template <int Min, typename Operation, typename... Readers>
int call_without_results(lua_State* L, Operation&& operation, Readers... readers) {
  return run<Min, nothing>(L, [&]() -> int {
    auto arguments = detail::read_all(L, std::make_tuple(readers...), std::index_sequence_for<Readers...>{});
    std::apply(operation, arguments);
    return 0;
  });
}

}  // namespace lua_binding_kit
