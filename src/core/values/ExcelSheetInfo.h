#pragma once
// One worksheet of an open workbook as the workbook operations hand it to scripts: the
// sheet handle, its name and, after a search, the texts of the matching cells.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class ExcelSheetInfo : public qv_List {
 public:
  // Owned by the workbook store; the same value the workbook operations hand out as a handle.
  qv_cell<xlsx::Worksheet*> Worksheet = make_cell<xlsx::Worksheet*>();
  qv_cell<std::string> Name = make_cell<std::string>();
  // Row key (the row number in decimal) -> column key (the column letters) -> cell text,
  // both ordered by plain text comparison.
  qv_cell<ExcelCellMap> Cells = make_cell<ExcelCellMap>();

  ExcelSheetInfo() = default;
  ExcelSheetInfo(const ExcelSheetInfo& other);  // shares the cells
  ExcelSheetInfo& operator=(const ExcelSheetInfo&) = default;
  // Reads only Name: a handle never comes back from JSON.
  explicit ExcelSheetInfo(const nlohmann::json& source);
  ~ExcelSheetInfo() = default;

  void pushvalue(lua_State* L) const override;
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;
};

inline ExcelSheetInfo::ExcelSheetInfo(const ExcelSheetInfo& other)
    : qv_List(other), Worksheet(other.Worksheet), Name(other.Name), Cells(other.Cells) {}

}  // namespace qv_object
