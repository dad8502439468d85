/*
 * Checks xlsx::Worksheet and the cell, range and text access it hands out. The first tests cover
 * the order in which stored cells are saved, reads and range walks that never store cells, visits
 * limited to stored cells, the used range, and number formatting. A fixture gives each of these
 * tests a newly created workbook and a handle to its Sheet1. The later tests first rewrite the
 * package's parts through Python to hold shared strings, rows split over several elements, or
 * shared formulas. They then read the sheet, write over cells, save, and compare against what
 * openpyxl loads.
 */
#include "sdk/xlsx/Worksheet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/sdk/xlsx/python_oracle.h"
#include "sdk/xlsx/Document.h"

namespace {

using xlsx_test::fresh_folder;
using xlsx_test::run_python;

// doc is declared before ws, so ws, which comes from doc's workbook, is destroyed first. SetUp
// creates the file and only then assigns the handle.
struct Fixture : ::testing::Test {
  std::string path = fresh_folder() + "/ws.xlsx";
  xlsx::Document doc;
  xlsx::Worksheet ws;
  void SetUp() override {
    doc.create(path, true);
    ws = doc.workbook().worksheet("Sheet1");
  }
};

using XlsxWorksheet = Fixture;

TEST_F(XlsxWorksheet, CellsWrittenOutOfOrderAreStoredInAscendingRowsAndColumns) {
  // Each cell holds its own address as text, so the printed values name the cells they came from.
  // cell(2, 3) is row 2, column 3, that is C2.
  for (const char* address : {"C3", "A3", "B1", "A10", "A2", "AA2", "B2"}) ws.cell(address).value().setString(address);
  ws.cell(2, 3).value().setNumber(2.5);
  doc.save();
  auto r = run_python(
      "import re\n"
      "x = zipfile.ZipFile('" + path + "').read('xl/worksheets/sheet1.xml').decode()\n"
      "print(re.findall(r'<row r=\"(\\d+)\"', x))\n"
      "print(re.findall(r'<c r=\"([A-Z]+\\d+)\"', x))\n"
      "print(re.findall(r'<dimension ref=\"([^\"]+)\"', x))\n"
      "ws = openpyxl.load_workbook('" + path + "')['Sheet1']\n"
      "print(ws['AA2'].value, ws['C2'].value, ws['A10'].value)\n");
  // Cells come out sorted by row, then by column number, so AA2 (column 27) follows C2 (column 3)
  // although a string sort would put it first. The dimension runs from A1 to the largest column,
  // AA, and the largest row, 10.
  EXPECT_EQ(r.output,
            "['1', '2', '3', '10']\n['B1', 'A2', 'B2', 'C2', 'AA2', 'A3', 'C3', 'A10']\n['A1:AA10']\nAA2 2.5 A10\n");
  EXPECT_EQ(ws.rowCount(), 10u);
  EXPECT_EQ(ws.columnCount(), 27u);
}

TEST_F(XlsxWorksheet, ReadingCellsAndRangesNeverStoresCells) {
  ws.cell("B2").value().setString("only");
  // Reading an absent cell gives an empty string without storing the cell.
  EXPECT_EQ(ws.cell("Z99").value().getString(), "");
  EXPECT_FALSE(ws.cell("Z99").exists());
  size_t visited = 0, stored = 0;
  // With false, every position of the 50 by 40 block is visited, 2000 in all, but only B2 reports
  // a stored cell.
  ws.range(xlsx::CellReference(1, 1), xlsx::CellReference(50, 40)).forEachCell(false, [&](const xlsx::Cell& c) {
    ++visited;
    stored += c.exists();
  });
  EXPECT_EQ(visited, 2000u);
  EXPECT_EQ(stored, 1u);
  doc.save();
  auto r = run_python("x = zipfile.ZipFile('" + path + "').read('xl/worksheets/sheet1.xml').decode()\n"
                      "print(x.count('<c '))\n");
  // The saved sheet holds a single cell element, so neither the walk nor the reads above added
  // any.
  EXPECT_EQ(r.output, "1\n");
}

TEST_F(XlsxWorksheet, StoredOnlyVisitsCostWhatIsStoredNotTheSizeOfTheRange) {
  ws.cell("A1").value().setString("a");
  ws.cell("XFD1048576").value().setString("corner");
  ws.cell("C5").value().setString("c");
  std::vector<std::string> seen;
  // The range spans columns B to XFD over all 1048576 rows, about 1.7e10 positions, so the test
  // finishes only if the walk with true touches stored cells alone. A1 lies left of column B and
  // is skipped, and C5 comes before the corner in row order.
  ws.range(xlsx::CellReference(1, 2), xlsx::CellReference(1048576, 16384)).forEachCell(true, [&](const xlsx::Cell& c) {
    seen.push_back(c.reference().address() + "=" + c.value().getString());
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"C5=c", "XFD1048576=corner"}));
}

TEST_F(XlsxWorksheet, UsedRangeRunsFromA1ToTheLastRowAndColumnAndFailsOnAnEmptySheet) {
  // An empty sheet has no used range, so range() throws.
  EXPECT_THROW(ws.range(), xlsx::Error);
  ws.cell("D7").value().setString("x");
  ws.cell("B9").value().setString("y");
  // The used range starts at A1 even though A1 is empty. It takes its last row from B9 and its
  // last column from D7, giving D9.
  auto used = ws.range();
  EXPECT_EQ(used.topLeft().address(), "A1");
  EXPECT_EQ(used.bottomRight().address(), "D9");
  // A range whose end row or end column lies before its start is refused.
  EXPECT_THROW(ws.range(xlsx::CellReference(5, 1), xlsx::CellReference(2, 1)), xlsx::Error);
  EXPECT_THROW(ws.range(xlsx::CellReference(1, 3), xlsx::CellReference(1, 1)), xlsx::Error);
}

TEST_F(XlsxWorksheet, NumbersReadAsTextFollowTheFormattingRules) {
  // 42 and -7 read without decimals, and the fractions read in six-decimal fixed form, so 1e-7
  // rounds to 0.000000. A number is not text, so getText throws.
  const std::pair<double, const char*> cases[] = {{42, "42"}, {-7, "-7"}, {3.14, "3.140000"}, {1e-7, "0.000000"},
                                                  {0.5, "0.500000"}};
  uint32_t row = 1;
  for (const auto& [number, text] : cases) {
    ws.cell(row, 1).value().setNumber(number);
    EXPECT_EQ(ws.cell(row, 1).value().getString(), text);
    EXPECT_THROW(ws.cell(row, 1).value().getValue().getText(), xlsx::Error);
    ++row;
  }
  // Infinity cannot be stored.
  EXPECT_THROW(ws.cell(1, 2).value().setNumber(1.0 / 0.0), xlsx::Error);
  // Floating-point numbers read exactly as std::to_string writes them.
  for (double d : {1e20, -2.5, 0.1234565, 123456.7890125, 2.5e-300, -1.7976931348623157e308}) {
    // Every value, 1e20 included, must match std::to_string exactly. All of them are written to
    // the same cell, one after another.
    ws.cell(9, 9).value().setNumber(d);
    EXPECT_EQ(ws.cell(9, 9).value().getString(), std::to_string(d)) << d;
  }
}

}  // namespace

namespace {

// Opens the workbook at path after `patch` (Python, with the package's parts in `parts`, a dict
// of name to bytes) has changed its parts.
void patch_package(const std::string& path, const std::string& patch) {
  // Reads every part into parts, runs the patch, then writes a new archive at the same path from
  // whatever parts holds at that point. A part the patch adds gets packed, and one it deletes is
  // gone.
  auto w = run_python("src = zipfile.ZipFile('" + path + "'); parts = {n: src.read(n) for n in src.namelist()}; src.close()\n" +
                      patch +
                      "out = zipfile.ZipFile('" + path + "', 'w')\n"
                      "for n, b in parts.items(): out.writestr(n, b)\n"
                      "out.close()\n");
  ASSERT_EQ(w.status, 0) << w.output;
}

TEST(XlsxSharedStrings, CellsOfOneSharedStringReadItsTextFromOneStorage) {
  // One string of the table stands in three cells, beside another string and an inline string
  // of the same text.
  const std::string path = fresh_folder() + "/shared.xlsx";
  xlsx::Document().create(path, true);
  // The patch adds a shared-strings part with two entries and registers it through a workbook
  // relationship and a content-type override. It then fills sheet1 with A1, B1 and A2 pointing to
  // entry 0, C1 pointing to entry 1, and D1 holding the same text inline.
  patch_package(
      path,
      "M = b'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
      "parts['xl/sharedStrings.xml'] = b'<sst xmlns=\"' + M + b'\"><si><t>shared text</t></si><si><t>other</t></si></sst>'\n"
      "parts['xl/_rels/workbook.xml.rels'] = parts['xl/_rels/workbook.xml.rels'].replace(b'</Relationships>',"
      " b'<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>')\n"
      "parts['[Content_Types].xml'] = parts['[Content_Types].xml'].replace(b'</Types>', b'<Override "
      "PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
      "spreadsheetml.sharedStrings+xml\"/></Types>')\n"
      "def s(r, i): return '<c r=\"%s\" t=\"s\"><v>%d</v></c>' % (r, i)\n"
      "rows = ('<row r=\"1\">' + s('A1', 0) + s('B1', 0) + s('C1', 1) +"
      " '<c r=\"D1\" t=\"inlineStr\"><is><t>shared text</t></is></c></row><row r=\"2\">' + s('A2', 0) + '</row>')\n"
      "parts['xl/worksheets/sheet1.xml'] = parts['xl/worksheets/sheet1.xml'].replace(b'<sheetData/>',"
      " b'<sheetData>' + rows.encode() + b'</sheetData>')\n");
  xlsx::Document doc;
  doc.open(path);
  xlsx::Worksheet ws = doc.workbook().worksheet("Sheet1");
  std::map<std::string, std::string> texts;
  std::map<std::string, const std::string*> storage;
  const auto read = [&] {
    texts.clear();
    storage.clear();
    // The callback gets a reference to each cell's text, so keeping its address tells whether two
    // cells read from one storage. The addresses are only compared, never followed.
    ws.range().forEachText(true, [&](uint32_t r, uint16_t c, const std::string& text) {
      const std::string address = xlsx::CellReference(r, c).address();
      texts[address] = text;
      storage[address] = &text;
    });
  };
  read();
  EXPECT_EQ(texts, (std::map<std::string, std::string>{
                       {"A1", "shared text"}, {"B1", "shared text"}, {"C1", "other"}, {"D1", "shared text"}, {"A2", "shared text"}}));
  EXPECT_EQ(storage["A1"], storage["B1"]);
  EXPECT_EQ(storage["A1"], storage["A2"]);
  EXPECT_NE(storage["A1"], storage["C1"]);
  EXPECT_NE(storage["A1"], storage["D1"]);  // an inline string is the cell's own
  // Single-cell reads of a shared entry give the same text through both getString and getText.
  EXPECT_EQ(ws.cell("B1").value().getString(), "shared text");
  EXPECT_EQ(ws.cell("A2").value().getValue().getText(), "shared text");

  // A cell written anew holds its own text; the others keep sharing theirs.
  ws.cell("B1").value().setString("new");
  read();
  EXPECT_EQ(texts["B1"], "new");
  EXPECT_EQ(texts["A1"], "shared text");
  // A1 and A2 still share entry 0 after B1 got its own text.
  EXPECT_EQ(storage["A1"], storage["A2"]);
  doc.save();
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Sheet1']\n"
                      "print([ws[a].value for a in ('A1', 'B1', 'C1', 'D1', 'A2')])\n");
  EXPECT_EQ(r.output, "['shared text', 'new', 'other', 'shared text', 'shared text']\n");
}

TEST(XlsxRows, RowsWrittenInSeveralElementsAndOutOfOrderReadAsTheSameRowsWrittenPlainly) {
  // Sheet1 holds the rows split over several <row> elements, out of order, with one cell met
  // twice (the first met is the one read); Plain holds the same cells written plainly.
  const std::string path = fresh_folder() + "/rows.xlsx";
  {
    xlsx::Document doc;
    doc.create(path, true);
    doc.workbook().addWorksheet("Plain");
    doc.save();
  }
  // In Sheet1, row 3 appears twice, row 1 twice, and row 2 last, and B3 sits in both row-3
  // elements. Plain gets the same seven cells, one element per row, in order.
  patch_package(
      path,
      "def c(r, t): return '<c r=\"%s\" t=\"inlineStr\"><is><t>%s</t></is></c>' % (r, t)\n"
      "def row(n, cells): return '<row r=\"%d\">%s</row>' % (n, ''.join(c(r, t) for r, t in cells))\n"
      "split = (row(3, [('B3', 'b3')]) + row(1, [('C1', 'c1'), ('A1', 'a1')]) +"
      " row(3, [('A3', 'a3'), ('B3', 'again'), ('E3', 'e3')]) + row(1, [('B1', 'b1')]) + row(2, [('D2', 'd2')]))\n"
      "plain = (row(1, [('A1', 'a1'), ('B1', 'b1'), ('C1', 'c1')]) + row(2, [('D2', 'd2')]) +"
      " row(3, [('A3', 'a3'), ('B3', 'b3'), ('E3', 'e3')]))\n"
      "for part, rows in (('xl/worksheets/sheet1.xml', split), ('xl/worksheets/sheet2.xml', plain)):\n"
      "    parts[part] = parts[part].replace(b'<sheetData/>', b'<sheetData>' + rows.encode() + b'</sheetData>')\n");
  xlsx::Document doc;
  doc.open(path);
  xlsx::Worksheet split = doc.workbook().worksheet("Sheet1"), plain = doc.workbook().worksheet("Plain");
  using Read = std::vector<std::tuple<uint32_t, uint16_t, std::string>>;
  // The block covers 4 rows and 6 columns. With storedOnly false it also yields the empty
  // positions, so both sheets must agree on those too.
  const auto cells = [](const xlsx::Worksheet& ws, bool storedOnly) {
    Read out;
    ws.range(xlsx::CellReference(1, 1), xlsx::CellReference(4, 6))
        .forEachText(storedOnly, [&](uint32_t r, uint16_t c, const std::string& text) { out.emplace_back(r, c, text); });
    return out;
  };
  // Seven stored cells: A1, B1, C1, D2, A3, E3, and B3 with its first text, b3.
  EXPECT_EQ(cells(split, true).size(), 7u);
  EXPECT_EQ(cells(split, true), cells(plain, true));
  EXPECT_EQ(cells(split, false), cells(plain, false));
  EXPECT_EQ(split.rowCount(), plain.rowCount());
  EXPECT_EQ(split.columnCount(), plain.columnCount());

  // Cells written into a split row go beside their neighbours, and are saved.
  split.cell("D3").value().setString("new d3");  // before E3, which lies in another element than B3
  split.cell("D1").value().setString("new d1");  // after C1
  // The saved file must show the new cells and the neighbours around them, and reopening must read
  // D3 back.
  doc.save();
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Sheet1']\n"
                      "print(ws['D3'].value, ws['D1'].value, ws['E3'].value, ws['A1'].value)\n");
  EXPECT_EQ(r.output, "new d3 new d1 e3 a1\n");
  xlsx::Document again;
  again.open(path);
  EXPECT_EQ(again.workbook().worksheet("Sheet1").cell("D3").value().getString(), "new d3");
}

TEST(XlsxSharedFormula, WritingOverTheFirstCellOfASharedFormulaKeepsTheOthersFormulas) {
  // A workbook as Excel writes a filled formula: stored once in B2 for B2:C3, named by index
  // in the other cells. The moved copies keep "$" anchors, texts, sheet names and function
  // names as they are, and a reference pushed off the sheet becomes #REF!.
  const std::string path = fresh_folder() + "/shared.xlsx";
  xlsx::Document().create(path, true);
  // F mixes relative, column-anchored, row-anchored and fully anchored references, a quoted sheet
  // name, a text literal "A1", LOG10 (which reads like a cell address), a whole column and a whole
  // row. Each moved copy adds its offset from B2 only to the parts not anchored by $.
  auto w = run_python(
      "src = zipfile.ZipFile('" + path + "'); parts = {n: src.read(n) for n in src.namelist()}; src.close()\n"
      "F = 'SUM(A1:A2)+$A$1+A$1+$A1+\\'My Sheet\\'!A1+LEN(\"A1\")+LOG10(A1)+COUNT(A:A)+SUM(1:1)'\n"
      "def c(r, f): return '<c r=\"%s\">%s<v>0</v></c>' % (r, f)\n"
      "rows = ('<row r=\"1\">' + c('D1', '<f t=\"shared\" ref=\"D1:D2\" si=\"1\">C1048576</f>') + '</row>'\n"
      "        '<row r=\"2\">' + c('B2', '<f t=\"shared\" ref=\"B2:C3\" si=\"0\">' + F.replace('&', '&amp;')"
      ".replace('\"', '&quot;') + '</f>')\n"
      "        + c('C2', '<f t=\"shared\" si=\"0\"/>') + c('D2', '<f t=\"shared\" si=\"1\"/>') + '</row>'\n"
      "        '<row r=\"3\">' + c('B3', '<f t=\"shared\" si=\"0\"/>') + c('C3', '<f t=\"shared\" si=\"0\"/>') + '</row>')\n"
      "parts['xl/worksheets/sheet1.xml'] = parts['xl/worksheets/sheet1.xml'].replace(b'<sheetData/>',"
      " b'<sheetData>' + rows.encode() + b'</sheetData>')\n"
      "out = zipfile.ZipFile('" + path + "', 'w')\n"
      "for n, b in parts.items(): out.writestr(n, b)\n"
      "out.close()\n");
  ASSERT_EQ(w.status, 0) << w.output;

  xlsx::Document doc;
  doc.open(path);
  xlsx::Worksheet sheet = doc.workbook().worksheet("Sheet1");
  // Both overwritten cells are the ones that carry the formula text, so every other cell of each
  // group needs its own formula afterwards.
  sheet.cell("B2").value().setString("first");
  sheet.cell("D1").value().setString("top");
  doc.save();
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Sheet1']\n"
                      "for a in ('B2', 'C2', 'B3', 'C3', 'D1', 'D2'): print(a, ws[a].value)\n");
  // C2 is one column right: A1 becomes B1 and A$1 becomes B$1, while $A1 and 1:1 keep their rows.
  // B3 is one row down: $A1 becomes $A2 and 1:1 becomes 2:2, while A$1 stays. C3 shifts both ways.
  // D2, one row below D1, would need row 1048577 from C1048576, past the last row, so it becomes
  // #REF!.
  EXPECT_EQ(r.output,
            "B2 first\n"
            "C2 =SUM(B1:B2)+$A$1+B$1+$A1+'My Sheet'!B1+LEN(\"A1\")+LOG10(B1)+COUNT(B:B)+SUM(1:1)\n"
            "B3 =SUM(A2:A3)+$A$1+A$1+$A2+'My Sheet'!A2+LEN(\"A1\")+LOG10(A2)+COUNT(A:A)+SUM(2:2)\n"
            "C3 =SUM(B2:B3)+$A$1+B$1+$A2+'My Sheet'!B2+LEN(\"A1\")+LOG10(B2)+COUNT(B:B)+SUM(2:2)\n"
            "D1 top\n"
            "D2 =#REF!\n");
}

}  // namespace
