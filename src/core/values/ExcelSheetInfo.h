#pragma once
// One worksheet of an open workbook as the workbook operations hand it to scripts: the
// sheet handle, its name and, after a search, the texts of the matching cells.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class ExcelSheetInfo : public qv_Record<ExcelSheetInfo> {
 public:
  // Owned by the workbook store; the same value the workbook operations hand out as a handle.
  qv_cell<xlsx::Worksheet*> Worksheet = make_cell<xlsx::Worksheet*>();
  qv_cell<std::string> Name = make_cell<std::string>();
  // Row key (the row number in decimal) -> column key (the column letters) -> cell text,
  // both ordered by plain text comparison.
  qv_cell<ExcelCellMap> Cells = make_cell<ExcelCellMap>();

  ExcelSheetInfo() = default;
  // Reads only Name: a handle never comes back from JSON, nor do the cells.
  explicit ExcelSheetInfo(const nlohmann::json& source) { read_json(source); }

  // The handle's typed value is named "ExcelWorksheet*"; it is not read from JSON.
  struct worksheet_handle : general_form {
    static void write_json(nlohmann::json& out, const char* key, const qv_LitsItem_inner<xlsx::Worksheet*>& cell);
    static void read_json(const nlohmann::json&, const char*, qv_LitsItem_inner<xlsx::Worksheet*>&) {}
  };
  // A table of row tables of plain texts in Lua, {row: {column: {"string": text}}} in JSON
  // (null for an empty map); never read back, from Lua or JSON.
  struct cell_texts {
    static void push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<ExcelCellMap>& cell);
    static void read_lua(lua_State*, qv_LitsItem_inner<ExcelCellMap>&) {}
    static void write_json(nlohmann::json& out, const char* key, const qv_LitsItem_inner<ExcelCellMap>& cell);
    static void read_json(const nlohmann::json&, const char*, qv_LitsItem_inner<ExcelCellMap>&) {}
  };

  static constexpr auto fields() {
    return std::make_tuple(make_field<worksheet_handle>("Worksheet", &ExcelSheetInfo::Worksheet),
                           make_field("Name", &ExcelSheetInfo::Name),
                           make_field<cell_texts>("Cells", &ExcelSheetInfo::Cells));
  }
};

}  // namespace qv_object
