/*
 * Tests the worksheet search and listing calls of the Excel API on a workbook built two ways.
 * openpyxl writes a Words sheet of assorted texts and a Blank sheet with no rows; the API adds a
 * Grid sheet whose A1:E6 cells each hold their own address. Each search returns an ExcelSheetInfo
 * whose Cells map row text to column text to cell text, so results come in text order, not numeric
 * order. Failures return null and leave a numeric code, read through code(). dirty_code() comes
 * before the checked calls so that an older code cannot pass for the call's own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "excel/Excel.h"
#include "tests/excel/excel_codes.h"
#include "tests/sdk/xlsx/handmade_sheets.h"
#include "tests/sdk/xlsx/python_oracle.h"

namespace {

using namespace qv_api::Excel;
using xlsx_test::fresh_folder;
using xlsx_test::run_python;

using excel_test::code;
using excel_test::dirty_code;

// "row:col=text" for every entry, in the result's own order.
std::vector<std::string> flat(const std::shared_ptr<qv_object::ExcelSheetInfo>& info) {
  std::vector<std::string> out;
  // A null result gives an empty list, so a failed search compares as no hits instead of being
  // dereferenced.
  if (!info) return out;
  // Row keys are strings, so row 10 sorts before row 2.
  for (const auto& [row, cols] : info->Cells->value)
    for (const auto& [col, text] : cols) out.push_back(row + ":" + col + "=" + text);
  return out;
}

struct ExcelSearch : ::testing::Test {
  std::string folder = fresh_folder();
  xlsx::Document* doc = nullptr;
  xlsx::Worksheet* grid = nullptr;   // written through the store: A1:E6, each cell its address
  xlsx::Worksheet* words = nullptr;  // written by openpyxl: texts, a number, a boolean
  xlsx::Worksheet* blank = nullptr;  // no rows at all

  void SetUp() override {
    const std::string path = folder + "/search.xlsx";
    // Words holds a float, a boolean, a cell with a line break, the far column AA and row 10, to
    // test type rendering and text ordering.
    auto r = run_python(
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Words'\n"
        "ws['A1'] = 'apple'; ws['B1'] = 'xa.by'; ws['C1'] = 3.14; ws['D1'] = True\n"
        "ws['A2'] = 'axb'; ws['B2'] = 'line one\\nline two'; ws['AA2'] = 'apple pie'\n"
        "ws['B10'] = 'banana apple'; ws['C3'] = 'pick'; ws['C4'] = 'skip'; ws['A3'] = 'a3'; ws['B4'] = 'b4'\n"
        "wb.create_sheet('Blank')\nwb.save('" + path + "')\n");
    ASSERT_EQ(r.status, 0) << r.output;
    doc = Excel_OpenFile(path);
    ASSERT_NE(doc, nullptr);
    grid = Excel_AddWorksheet(doc, "Grid");
    for (int row = 1; row <= 6; ++row)
      for (int col = 1; col <= 5; ++col)
        Excel_SetCellValue_ByNumber(grid, row, col, xlsx::CellReference::columnAsString(col) + std::to_string(row));
    words = Excel_OpenWorksheet(doc, "Words");
    blank = Excel_OpenWorksheet(doc, "Blank");
  }
  void TearDown() override { Excel_CloseFile(nullptr); }
};

TEST_F(ExcelSearch, RangeTextsSelectRowsAndColumns) {
  // An empty range or a bare comma means all used rows and columns, and a side left blank means
  // all of that side. Columns may be letters or numbers, so 2:4 equals B:D. Ranges past the used
  // area still report every cell in the rectangle.
  struct Case {
    const char* range;
    std::set<int> rows;
    std::set<std::string> cols;
  } cases[] = {
      {"", {1, 2, 3, 4, 5, 6}, {"A", "B", "C", "D", "E"}},
      {",", {1, 2, 3, 4, 5, 6}, {"A", "B", "C", "D", "E"}},
      {"2,", {2}, {"A", "B", "C", "D", "E"}},
      {",B", {1, 2, 3, 4, 5, 6}, {"B"}},
      {"2:5,B:D", {2, 3, 4, 5}, {"B", "C", "D"}},
      {"2:5,2:4", {2, 3, 4, 5}, {"B", "C", "D"}},
      {"6:8,E:F", {6, 7, 8}, {"E", "F"}},  // beyond the used range: empty cells count too
  };
  for (const auto& c : cases) {
    dirty_code();
    auto info = Excel_SearchCellsInWorksheet(grid, "", c.range, false);
    ASSERT_NE(info, nullptr) << c.range;
    EXPECT_EQ(code(), 0);
    std::set<int> rows;
    std::set<std::string> cols;
    size_t n = 0;
    for (const auto& [row, cells] : info->Cells->value) {
      rows.insert(std::stoi(row));
      for (const auto& [col, text] : cells) {
        cols.insert(col);
        ++n;
        // Only cells inside A1:E6 have text to compare. The string test col <= "E" works because
        // every column here is a single letter.
        if (std::stoi(row) <= 6 && col <= "E") {
          EXPECT_EQ(text, col + row);
        }
      }
    }
    EXPECT_EQ(rows, c.rows) << c.range;
    EXPECT_EQ(cols, c.cols) << c.range;
    // There is one entry per cell of the rectangle: for 6:8,E:F that is 3 rows × 2 columns = 6.
    EXPECT_EQ(n, c.rows.size() * c.cols.size()) << c.range;
  }
}

TEST_F(ExcelSearch, BadRangeTextsFailWithTheirCodes) {
  // Texts of the wrong shape expect 55: a cell reference, a lone row, row 0, lowercase letters, a
  // range mixing letters and numbers, spaces, a leading zero, or a column number of 65536 or more.
  // Well-formed ranges that run backwards, or past row 1048576 or column XFD (16384), expect 1.
  const std::pair<const char*, int> cases[] = {
      {"A1:B2", 55}, {"1", 55},        {"0,A", 55},          {"1,a", 55},    {"1,A:3", 55},   {"1, A", 55},
      {" 1,A", 55},  {"01,A", 55},     {"1,65536", 55},      {"1,1:65537", 55}, {"5:2,A", 1}, {"1,C:A", 1},
      {"1,16385", 1}, {"1048577,A", 1}, {"99999999999,A", 1}, {"1,XFE", 1},
      // Letters far beyond the last column must not wrap around to column A.
      {"1,BAAAAAAAA", 55}, {"1,A:BAAAAAAAA", 55}, {"1,ZZZZZZZZZZZZZ", 55}};
  for (const auto& [range, expected] : cases) {
    dirty_code();
    EXPECT_EQ(Excel_SearchCellsInWorksheet(grid, "A", range, false), nullptr) << range;
    EXPECT_EQ(code(), expected) << range;
    // Row searches check the range by the same rules and give the same codes.
    EXPECT_EQ(Excel_SearchRowsInWorksheet(grid, "A", "A", range, false), nullptr) << range;
    EXPECT_EQ(code(), expected) << range;
  }
  // The target column of a row search is checked like a range column.
  for (const char* target : {"BAAAAAAAA", "65537"}) {
    dirty_code();
    EXPECT_EQ(Excel_SearchRowsInWorksheet(grid, "A1", target, "", false), nullptr) << target;
    EXPECT_EQ(code(), 55) << target;
  }
}

TEST_F(ExcelSearch, ResultsAreKeyedByRowAndColumnTextInTextOrder) {
  auto info = Excel_SearchCellsInWorksheet(words, "apple", "", false);
  ASSERT_NE(info, nullptr);
  // Text order puts row 10 before row 2, and AA2 is found in a column past Z.
  EXPECT_EQ(flat(info), (std::vector<std::string>{"1:A=apple", "10:B=banana apple", "2:AA=apple pie"}));
  EXPECT_EQ(info->Name->value, "Words");
  EXPECT_EQ(info->Worksheet->value, words);
  // A result marks its name, its worksheet handle and its cell map as set.
  EXPECT_TRUE(info->Name->is_set && info->Worksheet->is_set && info->Cells->is_set);

  auto none = Excel_SearchCellsInWorksheet(words, "no such text", "", false);
  ASSERT_NE(none, nullptr);
  // No hits still gives a result, with a set but empty cell map, not null.
  EXPECT_TRUE(none->Cells->is_set);
  EXPECT_TRUE(none->Cells->value.empty());
}

TEST_F(ExcelSearch, LiteralSearchesFindPartsAndRegularExpressionsMatchWholeTexts) {
  // A literal search finds the text inside a cell, but not when a line break sits just outside it.
  // The cases behave like a whole-text match with any run of characters other than a line break on
  // either side of the text. A regular expression must match the whole cell, so a.b finds axb but
  // not xa.by. Numbers match in their written form 3.140000, and booleans as true.
  struct Case {
    const char* text;
    bool regex;
    const char* range;
    std::vector<std::string> hits;
  } cases[] = {
      {"a.b", false, "", {"1:B=xa.by"}},
      {"a.b", true, "", {"2:A=axb"}},
      {"3.14", false, "", {"1:C=3.140000"}},
      {"true", false, "", {"1:D=true"}},
      {"line one", false, "", {}},                            // the line break lies outside the part
      {"one\nline", false, "", {"2:B=line one\nline two"}},  // ... or inside it
      {"ap+le.*", true, "", {"1:A=apple", "2:AA=apple pie"}},
      {"", false, "1:2,A:B", {"1:A=apple", "1:B=xa.by", "2:A=axb"}},  // empty text: all but the line break
      {"", true, "3:4,A:C", {"3:B=", "4:A="}},                          // only the empty cells
  };
  for (const auto& c : cases) {
    auto info = Excel_SearchCellsInWorksheet(words, c.text, c.range, c.regex);
    ASSERT_NE(info, nullptr) << c.text;
    EXPECT_EQ(flat(info), c.hits) << c.text << (c.regex ? " (regex)" : "");
  }

  dirty_code();
  // A pattern that does not compile returns null with code 1.
  EXPECT_EQ(Excel_SearchCellsInWorksheet(words, "(", "", true), nullptr);
  EXPECT_EQ(code(), 1);
}

TEST_F(ExcelSearch, LongCellTextsAndHugeRangesNeitherCrashNorHang) {
  // The text is 32,760 + 6 = 32,766 characters, just under the limit.
  const std::string longest = std::string(32760, 'x') + "needle";  // Excel's limit is 32,767
  Excel_SetCellValue(grid, "B7", longest);
  auto literal = Excel_SearchCellsInWorksheet(grid, "needle", "", false);
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->Cells->value.size(), 1u);
  auto regex = Excel_SearchCellsInWorksheet(grid, ".*ne+dle", "", true);
  ASSERT_NE(regex, nullptr);
  EXPECT_EQ(regex->Cells->value.size(), 1u);

  const auto start = std::chrono::steady_clock::now();
  // Both ranges name 1,048,576 × 16,384 cells, yet the time bound requires both searches to end
  // within two seconds.
  auto whole = Excel_SearchCellsInWorksheet(grid, "3", "1:1048576,A:XFD", false);
  auto rows = Excel_SearchRowsInWorksheet(grid, "C", "C", "1:1048576,", true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_NE(whole, nullptr);
  // Empty cells past the used area do not contain "3", so only row 3 of Grid is reported.
  EXPECT_EQ(flat(whole), (std::vector<std::string>{"3:A=A3", "3:B=B3", "3:C=C3", "3:D=D3", "3:E=E3"}));
  ASSERT_NE(rows, nullptr);
  // The pattern C must match a whole cell. No cell in column C is exactly C, and empty cells do
  // not match, so no row is returned.
  EXPECT_TRUE(rows->Cells->value.empty());
  // Seven is the six Grid rows plus row 7, which holds the long text written into B7 above.
  EXPECT_EQ(grid->rowCount(), 7u);  // nothing was stored by reading
}

TEST_F(ExcelSearch, RowSearchTestsTheTargetColumnAndReturnsTheRangesColumns) {
  // The target text is tested in column C, but the returned cells come from the range's columns
  // A:B. The empty B3 is still reported.
  auto info = Excel_SearchRowsInWorksheet(words, "ick", "C", ",A:B", false);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(flat(info), (std::vector<std::string>{"3:A=a3", "3:B="}));
  // The target column may be given as a number, here 3 for C. C4 "skip" does not match p.* as a
  // whole, so row 4 is left out.
  auto byNumber = Excel_SearchRowsInWorksheet(words, "p.*", "3", "3:4,B:C", true);
  EXPECT_EQ(flat(byNumber), (std::vector<std::string>{"3:B=", "3:C=pick"}));
  // Past the used rows the target cell is empty, and an empty-matching pattern returns those rows.
  auto past = Excel_SearchRowsInWorksheet(grid, "", "A", "6:8,D:E", true);
  EXPECT_EQ(flat(past), (std::vector<std::string>{"7:D=", "7:E=", "8:D=", "8:E="}));

  // The target must be column letters or a number without a leading zero, not lowercase, zero, a
  // cell, empty or a range.
  for (const char* bad : {"c", "0", "C1", "", "A:B", "01"}) {
    dirty_code();
    EXPECT_EQ(Excel_SearchRowsInWorksheet(words, "x", bad, "bad range", false), nullptr) << bad;
    EXPECT_EQ(code(), 55) << bad;  // before the range is looked at
  }
  // As with range columns, 65536 is malformed and gives 55, while XFE is well-formed but past the
  // last column and gives 1.
  EXPECT_EQ(Excel_SearchRowsInWorksheet(words, "x", "65536", "", false), nullptr);
  EXPECT_EQ(code(), 55);
  EXPECT_EQ(Excel_SearchRowsInWorksheet(words, "x", "XFE", "", false), nullptr);
  EXPECT_EQ(code(), 1);
}

TEST_F(ExcelSearch, ASheetWithoutRowsCannotBeSearched) {
  // A sheet with no rows fails with code 1 whatever the range, but a malformed target still gives
  // 55.
  EXPECT_EQ(Excel_SearchCellsInWorksheet(blank, "", ",", false), nullptr);
  EXPECT_EQ(code(), 1);
  EXPECT_EQ(Excel_SearchRowsInWorksheet(blank, "", "A", "", false), nullptr);
  EXPECT_EQ(code(), 1);
  EXPECT_EQ(Excel_SearchRowsInWorksheet(blank, "", "a", "", false), nullptr);
  EXPECT_EQ(code(), 55);
  // A single rowless sheet in the book makes the all-sheet search fail.
  EXPECT_EQ(Excel_SearchCellsInAllWorksheets(doc, "apple", "", false), nullptr);
  EXPECT_EQ(code(), 1);
}

TEST_F(ExcelSearch, AllSheetSearchesKeepSheetsWithHitsInSheetOrder) {
  // Blank is deleted first, because a rowless sheet would fail the whole search.
  Excel_DeleteWorksheet(blank);
  // Sheets with no hits are left out of the returned list.
  auto cells = Excel_SearchCellsInAllWorksheets(doc, "A", "", false);
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(code(), 0);
  ASSERT_EQ(cells->size(), 1u);  // "Words" has no upper-case A
  EXPECT_EQ((*cells)[0]->Name->value, "Grid");
  // Grid's column A holds only uppercase text, so only Words rows 1 and 2 have an a in column A.
  // B2 is reported despite its line break because only the target cell is tested.
  auto rows = Excel_SearchRowsInAllWorksheets(doc, "a", "A", "1:2,A:B", false);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(flat((*rows)[0]), (std::vector<std::string>{"1:A=apple", "1:B=xa.by", "2:A=axb", "2:B=line one\nline two"}));
  Excel_SetCellValue(grid, "A1", "apple");
  auto both = Excel_SearchCellsInAllWorksheets(doc, "apple", "1,A", false);
  // The order follows the book: Words came from the file, and Grid was added after it.
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[0]->Name->value, "Words");
  EXPECT_EQ((*both)[1]->Name->value, "Grid");

  dirty_code();
  // A malformed range fails the all-sheet search with 55.
  EXPECT_EQ(Excel_SearchCellsInAllWorksheets(doc, "a", "1", false), nullptr);
  EXPECT_EQ(code(), 55);
  EXPECT_EQ(Excel_SearchRowsInAllWorksheets(nullptr, "a", "A", "", false), nullptr);
  EXPECT_EQ(code(), 51);
  // A pointer that is not an open worksheet, here the document itself, gives 51 just as a null
  // document does.
  EXPECT_EQ(Excel_SearchCellsInWorksheet(reinterpret_cast<xlsx::Worksheet*>(doc), "a", "", false), nullptr);
  EXPECT_EQ(code(), 51);
}

TEST_F(ExcelSearch, ASheetThatIsNoWorksheetFailsTheListingAndTheAllSheetSearches) {
  const std::string path = folder + "/chart.xlsx";
  // The chart sheet belongs to the book but is not a worksheet, so opening it fails with 52.
  auto r = run_python("wb = openpyxl.Workbook(); wb.active['A1'] = 'x'; wb.create_chartsheet('Chart')\n"
                      "wb.save('" + path + "')\n");
  ASSERT_EQ(r.status, 0) << r.output;
  xlsx::Document* book = Excel_OpenFile(path);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(Excel_OpenWorksheet(book, "Chart"), nullptr);
  EXPECT_EQ(code(), 52);
  // Listing opens every sheet, so the chart sheet fails the listing with the same 52.
  EXPECT_EQ(Excel_GetWorksheetList(book, "", true, {}), nullptr);
  EXPECT_EQ(code(), 52);
  // The searches fail with the code of the open too, not with that of searching no sheet.
  EXPECT_EQ(Excel_SearchCellsInAllWorksheets(book, "x", "", false), nullptr);
  EXPECT_EQ(code(), 52);
  EXPECT_EQ(Excel_SearchRowsInAllWorksheets(book, "x", "A", "", false), nullptr);
  EXPECT_EQ(code(), 52);
}

TEST_F(ExcelSearch, ASheetWhosePartIsMissingFailsTheListingAndTheAllSheetSearchesWithTheCodeOfItsOpen) {
  const std::string path = folder + "/missing.xlsx";
  auto w = xlsx_test::write_handmade_sheets(path, {3, "'S%d' % (i + 1)", "'worksheets/sheet%d.xml' % (i + 1)", "2"});
  ASSERT_EQ(w.status, 0) << w.output;
  xlsx::Document* book = Excel_OpenFile(path);
  ASSERT_NE(book, nullptr);
  // S2 opens and reads while S3 fails with 52, so the book itself opened despite S3's missing
  // part.
  EXPECT_EQ(Excel_GetCellValue(Excel_OpenWorksheet(book, "S2"), "A1"), "hit");
  EXPECT_EQ(Excel_OpenWorksheet(book, "S3"), nullptr);
  EXPECT_EQ(code(), 52);
  dirty_code();
  // The listing and both all-sheet searches stop on S3 and report the code of its open.
  EXPECT_EQ(Excel_GetWorksheetList(book, "", false, {}), nullptr);
  EXPECT_EQ(code(), 52);
  dirty_code();
  EXPECT_EQ(Excel_SearchCellsInAllWorksheets(book, "hit", "", false), nullptr);
  EXPECT_EQ(code(), 52);
  dirty_code();
  EXPECT_EQ(Excel_SearchRowsInAllWorksheets(book, "hit", "A", "", false), nullptr);
  EXPECT_EQ(code(), 52);
}

TEST_F(ExcelSearch, WorksheetListFiltersNamesAndOpensEverySheetOnce) {
  // Reopening from disk drops the Grid added in SetUp, so the book starts with just Words and
  // Blank.
  Excel_CloseFile(nullptr);
  doc = Excel_OpenFile(folder + "/search.xlsx");  // the file as openpyxl wrote it: Words, Blank
  Excel_AddWorksheet(doc, "Grid");
  Excel_AddWorksheet(doc, "Grid copy");
  Excel_AddWorksheet(doc, "x.y");
  // Only the three added sheets have handles so far; Words and Blank are not opened yet.
  ASSERT_EQ(openedSheetList.size(), 3u);

  auto names = [](const std::shared_ptr<std::vector<qv_object::ExcelSheetInfo>>& list) {
    std::vector<std::string> out;
    if (list)
      for (const auto& info : *list) out.push_back(info.Name->value);
    return out;
  };
  auto all = Excel_GetWorksheetList(doc, "", true, {});
  EXPECT_EQ(names(all), (std::vector<std::string>{"Words", "Blank", "Grid", "Grid copy", "x.y"}));
  // Listing opened Words and Blank, which brings the count to five.
  EXPECT_EQ(openedSheetList.size(), 5u);
  // Listing entries carry no cell map.
  EXPECT_FALSE((*all)[0].Cells->is_set);
  EXPECT_EQ((*all)[2].Worksheet->value, Excel_OpenWorksheet(doc, "Grid"));
  Excel_GetWorksheetList(doc, "", true, {});
  EXPECT_EQ(openedSheetList.size(), 5u);  // already open: no new handles

  // With the flag false, the name and the exclusions are literal parts: Grid matches both Grid
  // sheets, and copy drops one of them. With true they are whole-text regular expressions: [BW].*
  // matches Words and Blank, and then Wo.* excludes Words.
  EXPECT_EQ(names(Excel_GetWorksheetList(doc, "Grid", false, {"copy"})), std::vector<std::string>{"Grid"});
  EXPECT_EQ(names(Excel_GetWorksheetList(doc, "x.y", false, {})), std::vector<std::string>{"x.y"});
  EXPECT_EQ(names(Excel_GetWorksheetList(doc, "x.y", true, {})), std::vector<std::string>{"x.y"});
  // An empty literal exclusion is part of every name and drops all sheets. An empty regular
  // exclusion matches no name as a whole and drops none.
  EXPECT_EQ(names(Excel_GetWorksheetList(doc, "", false, {""})), std::vector<std::string>{});
  EXPECT_EQ(names(Excel_GetWorksheetList(doc, "", true, {""})).size(), 5u);
  EXPECT_EQ(names(Excel_GetWorksheetList(doc, "[BW].*", true, {"Wo.*"})), std::vector<std::string>{"Blank"});
  dirty_code();
  // A bad pattern in the name or in an exclusion returns null with code 1, and a null document
  // gives 51.
  EXPECT_EQ(Excel_GetWorksheetList(doc, "(", true, {}), nullptr);
  EXPECT_EQ(code(), 1);
  EXPECT_EQ(Excel_GetWorksheetList(doc, "", true, {"["}), nullptr);
  EXPECT_EQ(code(), 1);
  EXPECT_EQ(Excel_GetWorksheetList(nullptr, "", true, {}), nullptr);
  EXPECT_EQ(code(), 51);
}

}  // namespace
