#include "sdk/xlsx/Worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sdk/xlsx/python_oracle.h"
#include "sdk/xlsx/Document.h"

namespace {

using xlsx_test::fresh_folder;
using xlsx_test::run_python;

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
  EXPECT_EQ(r.output,
            "['1', '2', '3', '10']\n['B1', 'A2', 'B2', 'C2', 'AA2', 'A3', 'C3', 'A10']\n['A1:AA10']\nAA2 2.5 A10\n");
  EXPECT_EQ(ws.rowCount(), 10u);
  EXPECT_EQ(ws.columnCount(), 27u);
}

TEST_F(XlsxWorksheet, ReadingCellsAndRangesNeverStoresCells) {
  ws.cell("B2").value().setString("only");
  EXPECT_EQ(ws.cell("Z99").value().getString(), "");
  EXPECT_FALSE(ws.cell("Z99").exists());
  size_t visited = 0, stored = 0;
  ws.range(xlsx::CellReference(1, 1), xlsx::CellReference(50, 40)).forEachCell(false, [&](const xlsx::Cell& c) {
    ++visited;
    stored += c.exists();
  });
  EXPECT_EQ(visited, 2000u);
  EXPECT_EQ(stored, 1u);
  doc.save();
  auto r = run_python("x = zipfile.ZipFile('" + path + "').read('xl/worksheets/sheet1.xml').decode()\n"
                      "print(x.count('<c '))\n");
  EXPECT_EQ(r.output, "1\n");
}

TEST_F(XlsxWorksheet, StoredOnlyVisitsCostWhatIsStoredNotTheSizeOfTheRange) {
  ws.cell("A1").value().setString("a");
  ws.cell("XFD1048576").value().setString("corner");
  ws.cell("C5").value().setString("c");
  std::vector<std::string> seen;
  ws.range(xlsx::CellReference(1, 2), xlsx::CellReference(1048576, 16384)).forEachCell(true, [&](const xlsx::Cell& c) {
    seen.push_back(c.reference().address() + "=" + c.value().getString());
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"C5=c", "XFD1048576=corner"}));
}

TEST_F(XlsxWorksheet, UsedRangeRunsFromA1ToTheLastRowAndColumnAndFailsOnAnEmptySheet) {
  EXPECT_THROW(ws.range(), xlsx::Error);
  ws.cell("D7").value().setString("x");
  ws.cell("B9").value().setString("y");
  auto used = ws.range();
  EXPECT_EQ(used.topLeft().address(), "A1");
  EXPECT_EQ(used.bottomRight().address(), "D9");
  EXPECT_THROW(ws.range(xlsx::CellReference(5, 1), xlsx::CellReference(2, 1)), xlsx::Error);
  EXPECT_THROW(ws.range(xlsx::CellReference(1, 3), xlsx::CellReference(1, 1)), xlsx::Error);
}

TEST_F(XlsxWorksheet, NumbersReadAsTextFollowTheFormattingRules) {
  const std::pair<double, const char*> cases[] = {{42, "42"}, {-7, "-7"}, {3.14, "3.140000"}, {1e-7, "0.000000"},
                                                  {0.5, "0.500000"}};
  uint32_t row = 1;
  for (const auto& [number, text] : cases) {
    ws.cell(row, 1).value().setNumber(number);
    EXPECT_EQ(ws.cell(row, 1).value().getString(), text);
    EXPECT_THROW(ws.cell(row, 1).value().getValue().getText(), xlsx::Error);
    ++row;
  }
  EXPECT_THROW(ws.cell(1, 2).value().setNumber(1.0 / 0.0), xlsx::Error);
  // Floating-point numbers read exactly as std::to_string writes them.
  for (double d : {1e20, -2.5, 0.1234565, 123456.7890125, 2.5e-300, -1.7976931348623157e308}) {
    ws.cell(9, 9).value().setNumber(d);
    EXPECT_EQ(ws.cell(9, 9).value().getString(), std::to_string(d)) << d;
  }
}

}  // namespace

namespace {

TEST(XlsxSharedFormula, WritingOverTheFirstCellOfASharedFormulaKeepsTheOthersFormulas) {
  // A workbook as Excel writes a filled formula: stored once in B2 for B2:C3, named by index
  // in the other cells. The moved copies keep "$" anchors, texts, sheet names and function
  // names as they are, and a reference pushed off the sheet becomes #REF!.
  const std::string path = fresh_folder() + "/shared.xlsx";
  xlsx::Document().create(path, true);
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
  sheet.cell("B2").value().setString("first");
  sheet.cell("D1").value().setString("top");
  doc.save();
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Sheet1']\n"
                      "for a in ('B2', 'C2', 'B3', 'C3', 'D1', 'D2'): print(a, ws[a].value)\n");
  EXPECT_EQ(r.output,
            "B2 first\n"
            "C2 =SUM(B1:B2)+$A$1+B$1+$A1+'My Sheet'!B1+LEN(\"A1\")+LOG10(B1)+COUNT(B:B)+SUM(1:1)\n"
            "B3 =SUM(A2:A3)+$A$1+A$1+$A2+'My Sheet'!A2+LEN(\"A1\")+LOG10(A2)+COUNT(A:A)+SUM(2:2)\n"
            "C3 =SUM(B2:B3)+$A$1+B$1+$A2+'My Sheet'!B2+LEN(\"A1\")+LOG10(B2)+COUNT(B:B)+SUM(2:2)\n"
            "D1 top\n"
            "D2 =#REF!\n");
}

}  // namespace
