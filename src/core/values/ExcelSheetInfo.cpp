#include <lua.hpp>

#include "core/values/ExcelSheetInfo.h"

#include "core/values/record_lua.h"
#include "frontends/lua_utility.h"

namespace qv_object {

using nlohmann::json;

ExcelSheetInfo::ExcelSheetInfo(const json& source) { set_json_value(Name.get(), "Name", source); }

void ExcelSheetInfo::pushvalue(lua_State* L) const {
  record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  record_lua::push_field(L, "Worksheet", *Worksheet);
  record_lua::push_field(L, "Name", *Name);
  if (Cells->is_set) {
    lua_pushstring(L, "Cells");
    lua_createtable(L, 0, 0);
    for (const auto& row : Cells->value) {
      lua_pushstring(L, row.first.c_str());
      lua_utility::pushvalue(L, row.second);
      lua_settable(L, -3);
    }
    lua_settable(L, -3);
  }
}

void ExcelSheetInfo::set_value_from_luatable(lua_State* L, int index) {
  // Cells never comes back from a script: like an unknown key, it is passed over.
  record_lua::walk_string_keys(L, index, [&](const std::string& key) {
    if (key == "Worksheet") {
      Worksheet->set(static_cast<xlsx::Worksheet*>(record_lua::read_userdata(L, -1)));
    } else if (key == "Name") {
      Name->set(record_lua::read_text(L, -1));
    }
  });
}

json ExcelSheetInfo::to_json() const {
  json out;
  Worksheet->set_json(out, "Worksheet", "ExcelWorksheet*");
  Name->set_json(out, "Name", std::string());
  if (Cells->is_set) {
    // An empty map, at either level, is written as null.
    json cells;
    for (const auto& row : Cells->value) {
      json columns;
      for (const auto& column : row.second) columns[column.first] = json{{"string", column.second}};
      cells[row.first] = std::move(columns);
    }
    out["Cells"] = std::move(cells);
  }
  return out;
}

}  // namespace qv_object
