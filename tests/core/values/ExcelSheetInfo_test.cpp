// The worksheet record: handle, name and the matched cells in Lua and JSON.
#include "core/values/ExcelSheetInfo.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

using nlohmann::json;
using qv_object::ExcelSheetInfo;

namespace {

// The fixture's sheet() casts the address of sheet_anchor to a worksheet pointer, so each test
// gets a distinct non-null pointer that is only compared and printed, never dereferenced.
class ExcelSheetInfoLua : public fern_test::LuaTest {
 protected:
  int sheet_anchor = 0;
  xlsx::Worksheet* sheet() { return reinterpret_cast<xlsx::Worksheet*>(&sheet_anchor); }
};

// An unset Cells cell is absent from both outputs. Once is_set is true with an empty map, Lua gets
// an empty table, while JSON writes the key with null.
TEST_F(ExcelSheetInfoLua, CellsAreWrittenOnlyWhenSetAndAnEmptyMapIsJsonNull) {
  ExcelSheetInfo info;
  info.Name->set("Sheet1");
  EXPECT_EQ(pushed(info), R"({Name="Sheet1"})");
  EXPECT_EQ(info.to_json(), json::parse(R"({"Name":{"string":"Sheet1"}})"));

  info.Cells->is_set = true;
  EXPECT_EQ(pushed(info), R"({Cells={},Name="Sheet1"})");
  EXPECT_EQ(info.to_json(), json::parse(R"({"Cells":null,"Name":{"string":"Sheet1"}})"));
}

// Row keys are text, so "10" sorts before "2" both in describe() and in the JSON dump. The
// worksheet goes to JSON as its integer address under "ExcelWorksheet*".
TEST_F(ExcelSheetInfoLua, MatchedCellsBecomeTablesOfPlainTextsAndTypedJsonInTextOrder) {
  ExcelSheetInfo info;
  info.Worksheet->set(sheet());
  info.Cells->set({{"2", {{"B", "x"}}}, {"10", {{"AA", "y"}, {"C", ""}}}});
  EXPECT_EQ(pushed(info), R"({Cells={10={AA="y",C=""},2={B="x"}},Worksheet=)" + ud(sheet()) + "}");
  const json written = info.to_json();
  EXPECT_EQ(written.dump(), R"({"Cells":{"10":{"AA":{"string":"y"},"C":{"string":""}},"2":{"B":{"string":"x"}}},)"
                            R"("Worksheet":{"ExcelWorksheet*":)" +
                                std::to_string(reinterpret_cast<std::uintptr_t>(sheet())) + "}}");

  // Reading the written JSON sets neither Worksheet nor Cells, even though both were written.
  const ExcelSheetInfo back(written);
  EXPECT_FALSE(back.Worksheet->is_set);
  EXPECT_FALSE(back.Cells->is_set);
}

// A null worksheet is left out of the Lua table, but it is still written to JSON as 0.
TEST_F(ExcelSheetInfoLua, NullWorksheetIsNilInLuaAndZeroInJson) {
  ExcelSheetInfo info;
  info.Worksheet->set(nullptr);
  EXPECT_EQ(pushed(info), "{}");
  EXPECT_EQ(info.to_json(), json::parse(R"({"Worksheet":{"ExcelWorksheet*":0}})"));
}

// Of the three set fields, only Name survives a JSON write followed by a read.
TEST_F(ExcelSheetInfoLua, JsonReadBackKeepsOnlyTheName) {
  ExcelSheetInfo info;
  info.Name->set("Data");
  info.Worksheet->set(sheet());
  info.Cells->set({{"1", {{"A", "v"}}}});
  EXPECT_EQ(ExcelSheetInfo(info.to_json()).to_json(), json::parse(R"({"Name":{"string":"Data"}})"));
}

TEST_F(ExcelSheetInfoLua, LuaReadTakesAUserdataWorksheetAndIgnoresCells) {
  lua_pushlightuserdata(L, sheet());
  lua_setglobal(L, "sheet");
  ExcelSheetInfo info;
  read_into(info, "{Worksheet=sheet, Name='S', Cells={['1']={A='v'}}}");
  EXPECT_EQ(info.Worksheet->value, sheet());
  EXPECT_EQ(info.Name->value, "S");
  EXPECT_FALSE(info.Cells->is_set);

  ExcelSheetInfo other;
  // A number where a userdata is expected still marks the cell as set, but it holds a null
  // pointer.
  read_into(other, "{Worksheet=12345}");
  EXPECT_TRUE(other.Worksheet->is_set);
  EXPECT_EQ(other.Worksheet->value, nullptr);
}

// The copy holds the same cell objects as the original, so a set made on the original after
// copying shows through the copy.
TEST(ExcelSheetInfo, CopySharesTheCells) {
  ExcelSheetInfo info;
  ExcelSheetInfo copy(info);
  info.Cells->set({{"1", {{"A", "v"}}}});
  EXPECT_EQ(copy.Cells->value.size(), 1u);
  EXPECT_EQ(copy.Worksheet, info.Worksheet);
}

}  // namespace
