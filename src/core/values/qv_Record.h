#pragma once
// The one base of the data objects. A record is its table of fields: each row names the
// field's key (its Lua key and its JSON key), its cell member and the form that carries the
// value into Lua and JSON and back. From that table the base gives the three operations of
// qv_List and the reading of the JSON form; a record only declares its cells and its table:
//
//   class LoudnessRecord : public qv_Record<LoudnessRecord> {
//    public:
//     qv_cell<std::string> Name = make_cell<std::string>();
//     qv_cell<double> Loudness = make_cell<double>();
//     LoudnessRecord() = default;
//     explicit LoudnessRecord(const nlohmann::json& source) { read_json(source); }
//     static constexpr auto fields() {
//       return std::make_tuple(make_field("Name", &LoudnessRecord::Name),
//                              make_field("Loudness", &LoudnessRecord::Loudness));
//     }
//   };
//
// The table order is the declaration order: cells are pushed, written and read in it. Copies
// share the cells (the implicit copy constructor and assignment copy the cell pointers).
//
// The operations touch Lua, so they are defined in record_lua.h and instantiated in each
// record's own source file, which is compiled once per Lua version; this header stays free
// of Lua for the code compiled once for both variants.
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

// The general forms of a value type: text as a Lua string and {"string": s}, double as a Lua
// float and {"double": x}, int and short as a Lua integer and {"int": n}, bool as a Lua boolean
// and {"bool": b}, a pointer as light userdata (nil when null) and its typed pointer value.
// Only set cells are pushed and written; a matching Lua key always sets its cell.
//
// A field with particular rules names a form of its own, derived from this one, that replaces
// the operations it does differently (same names, same arguments, for its one value type).
struct general_form {
  // Sets table[key] for a set cell; the table is on top of the stack.
  template <typename T>
  static void push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<T>& cell);
  // Reads the value on top of the stack into the cell and marks it set.
  template <typename T>
  static void read_lua(lua_State* L, qv_LitsItem_inner<T>& cell);
  // Sets out[key] to the typed value of a set cell.
  template <typename T>
  static void write_json(nlohmann::json& out, const char* key, const qv_LitsItem_inner<T>& cell);
  // Reads the typed value source[key] (set_json_value); a short cell reads it as an int and
  // keeps the low 16 bits.
  template <typename T>
  static void read_json(const nlohmann::json& source, const char* key, qv_LitsItem_inner<T>& cell);
};

// One row of a record's table.
template <typename Record, typename T, typename Form>
struct field {
  using value_type = T;
  using form = Form;
  const char* key;
  qv_cell<T> Record::*cell;
};

template <typename Form = general_form, typename Record, typename T>
constexpr field<Record, T, Form> make_field(const char* key, qv_cell<T> Record::*cell) {
  return {key, cell};
}

template <typename Record>
class qv_Record : public qv_List {
 public:
  void pushvalue(lua_State* L) const override;
  // Reads the fields named by the string keys of the table at `index`; anything but a table
  // there is passed over.
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  // Calls f(key, cell) for every field, in table order.
  template <typename F>
  void for_each_field(F&& f) const {
    for_each_row([&](const auto& row) { f(row.key, self().*row.cell); });
  }

 protected:
  qv_Record() = default;
  qv_Record(const qv_Record&) = default;
  qv_Record& operator=(const qv_Record&) = default;
  ~qv_Record() = default;

  // The constructor from JSON of every record: each field read by its form, in table order.
  void read_json(const nlohmann::json& source);

  // Calls f(row) for every row of the table, in order.
  template <typename F>
  static void for_each_row(F&& f) {
    std::apply([&](const auto&... rows) { (f(rows), ...); }, Record::fields());
  }

  const Record& self() const { return static_cast<const Record&>(*this); }
  Record& self() { return static_cast<Record&>(*this); }
};

}  // namespace qv_object
