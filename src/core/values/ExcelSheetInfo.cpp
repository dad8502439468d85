/*
 * Gives ExcelSheetInfo its two custom field forms and instantiates its record. The handle is
 * written to JSON under a type name the caller passes in. The cell map becomes nested tables in
 * Lua and nested objects in JSON.
 */
#include <lua.hpp>

#include "core/values/ExcelSheetInfo.h"

#include "core/values/record_lua.h"

namespace qv_object {

using nlohmann::json;

void ExcelSheetInfo::worksheet_handle::write_json(json& out, const char* key,
                                                  const qv_LitsItem_inner<xlsx::Worksheet*>& cell) {
  cell.set_json(out, key, "ExcelWorksheet*");
}

void ExcelSheetInfo::cell_texts::push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<ExcelCellMap>& cell) {
  if (!cell.is_set) return;
  // Expects the target table on top of the stack: the key and the new table go above it, so the
  // last settable at -3 stores the table there.
  lua_pushstring(L, key);
  lua_createtable(L, 0, 0);
  for (const auto& row : cell.value) {
    lua_pushstring(L, row.first.c_str());
    record_lua::push_text_map(L, row.second);
    lua_settable(L, -3);
  }
  lua_settable(L, -3);
}

void ExcelSheetInfo::cell_texts::write_json(json& out, const char* key, const qv_LitsItem_inner<ExcelCellMap>& cell) {
  if (!cell.is_set) return;
  // An empty map, at either level, is written as null.
  json cells;
  for (const auto& row : cell.value) {
    json columns;
    for (const auto& column : row.second) columns[column.first] = json{{"string", column.second}};
    cells[row.first] = std::move(columns);
  }
  out[key] = std::move(cells);
}

template class qv_Record<ExcelSheetInfo>;

}  // namespace qv_object
