#include "xlsx/Worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/xlsx/python_oracle.h"
#include "xlsx/Document.h"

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
