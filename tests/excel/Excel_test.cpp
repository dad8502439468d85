/*
 * Tests the workbook store behind the Excel_* functions, which keep open workbooks in documentList
 * and handed-out sheet handles in openedSheetList, and report each outcome as a last-error code
 * read through code(). Each test gets its own folder from the ExcelStore fixture. Workbooks come
 * from openpyxl via run_python or from the handmade package writers, and saved files are read back
 * through openpyxl to check what was written. dirty_code() plants a stale code before a call, so a
 * 0 afterwards shows that the call itself cleared it. Later tests expect documentList to hold only
 * what they opened themselves, so they depend on TearDown closing with nullptr.
 */
#include "excel/Excel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <string>

#include "tests/excel/excel_codes.h"
#include "tests/sdk/xlsx/handmade_sheets.h"
#include "tests/sdk/xlsx/python_oracle.h"
#include "tests/sdk/xlsx/zip_bytes.h"

namespace {

using namespace qv_api::Excel;
using xlsx_test::fresh_folder;
using xlsx_test::run_python;

using excel_test::code;
using excel_test::dirty_code;

struct ExcelStore : ::testing::Test {
  // Each fixture instance makes a new folder, so files left by one test never collide with
  // another's names, such as the numbered x_1.xlsx.
  std::string folder = fresh_folder();
  // Runs after every test, even a failed one, so the shared document and sheet lists start empty
  // for the next test.
  void TearDown() override { Excel_CloseFile(nullptr); }

  // A workbook written by openpyxl: Sheet "Data" with text, a number and a boolean; "Other".
  std::string python_workbook(const std::string& name) {
    const std::string path = folder + "/" + name;
    // The path is spliced into the Python source between single quotes, so it must not contain a
    // quote itself.
    auto r = run_python("wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
                        "ws['A1'] = 'text'; ws['B1'] = 12; ws['C1'] = True\n"
                        "wb.create_sheet('Other')\nwb.save('" + path + "')\n");
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void, and this one returns the path.
    EXPECT_EQ(r.status, 0) << r.output;
    return path;
  }
};

TEST_F(ExcelStore, OpeningOneFileTwiceGivesOneWorkbookWhoseChangesAreShared) {
  const std::string path = python_workbook("book.xlsx");
  // With a stale code planted, the 0 read after the open proves that a successful open resets the
  // code.
  dirty_code();
  xlsx::Document* doc = Excel_OpenFile(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(code(), 0);
  Excel_SetCellValue(Excel_OpenWorksheet(doc, "Data"), "A1", "changed");
  // Opening a path that is already open returns the same Document, so the change to A1 is seen
  // through the second lookup without any save.
  EXPECT_EQ(Excel_OpenFile(path), doc);
  EXPECT_EQ(Excel_GetCellValue(Excel_OpenWorksheet(Excel_OpenFile(path), "Data"), "A1"), "changed");

  // Changes the process-wide working directory and leaves it changed; the other tests build every
  // path from the absolute folder, so they are unaffected.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  // A relative path is expected to reach the document opened by its absolute path, yet
  // "./book.xlsx" below opens a second document, so its "./" is kept in the lookup.
  EXPECT_EQ(Excel_OpenFile("book.xlsx"), doc);        // relative to the working directory
  xlsx::Document* dotted = Excel_OpenFile("./book.xlsx");  // paths are not normalised
  EXPECT_NE(dotted, nullptr);
  EXPECT_NE(dotted, doc);
  EXPECT_EQ(documentList.size(), 2u);
}

TEST_F(ExcelStore, OpenFileFailuresLeaveTheStoreAsItWas) {
  dirty_code();
  // A file that does not exist is reported with 43.
  EXPECT_EQ(Excel_OpenFile(folder + "/missing.xlsx"), nullptr);
  EXPECT_EQ(code(), 43);
  // A file that exists but is no zip package is reported with 22, the same code as the damaged
  // package below.
  std::ofstream(folder + "/text.xlsx") << "not a workbook";
  EXPECT_EQ(Excel_OpenFile(folder + "/text.xlsx"), nullptr);
  EXPECT_EQ(code(), 22);
  xlsx_test::write_file(folder + "/huge.xlsx", xlsx_test::package_declaring({{"xl/workbook.xml", 0xFFFFFFFEull}}));
  EXPECT_EQ(Excel_OpenFile(folder + "/huge.xlsx"), nullptr);  // declares 4 GiB it does not hold
  EXPECT_EQ(code(), 22);
  // None of the three failures left a document behind.
  EXPECT_TRUE(documentList.empty());

  const std::string path = python_workbook("gone.xlsx");
  xlsx::Document* doc = Excel_OpenFile(path);
  // The file goes away while its workbook is still open.
  ASSERT_EQ(unlink(path.c_str()), 0);
  // Although the path matches an open document, reopening checks the file and fails with 43, while
  // the open document stays listed and usable.
  EXPECT_EQ(Excel_OpenFile(path), nullptr);
  EXPECT_EQ(code(), 43);
  EXPECT_EQ(documentList.size(), 1u);
  EXPECT_EQ(Excel_OpenWorksheet(doc, "Data") != nullptr, true);
}

// Reads the whole file as raw bytes, so comparing before and after an open shows that a failed
// open did not write to the file.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Spreadsheet programs never write these; reading them on would give one sheet for another
// (a name finds its first sheet, a 16-bit sheet index wraps around).
TEST_F(ExcelStore, WorkbooksOfRepeatedSheetNamesSharedSheetPartsOrTooManySheetsFailToOpenWith22) {
  // One good workbook is kept open so that a size of 1 after each failure shows the failure added
  // nothing.
  xlsx::Document* other = Excel_OpenFile(python_workbook("other.xlsx"));
  ASSERT_NE(other, nullptr);
  const struct {
    const char* name;
    xlsx_test::HandmadeSheets sheets;
  } cases[] = {
      {"two sheets of one name, the second holding the text", {2, "'Dup'"}},
      {"two sheets whose names differ in case alone", {2, "['Dup', 'dUP'][i]"}},
      {"two sheets on one part", {2, "'S%d' % (i + 1)", "'worksheets/sheet1.xml'"}},
      {"65,536 sheets", {65536, "'S%d' % (i + 1)", "'worksheets/sheet%d.xml' % (i + 1)", "1"}},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/damaged.xlsx";
    // Every case rewrites the same path, which works only because no failed open kept the file as
    // a document.
    auto w = xlsx_test::write_handmade_sheets(path, c.sheets);
    ASSERT_EQ(w.status, 0) << w.output;
    const std::string before = file_bytes(path);
    dirty_code();
    EXPECT_EQ(Excel_OpenFile(path), nullptr) << c.name;
    EXPECT_EQ(code(), 22) << c.name;
    EXPECT_EQ(documentList.size(), 1u) << c.name;
    EXPECT_EQ(file_bytes(path), before) << c.name;
  }
  // One sheet fewer opens, and every sheet number up to the last is a sheet (the parts of all
  // but the first are missing); it takes no further sheet.
  const std::string path = folder + "/most.xlsx";
  // 65,535 is one below the 65,536 that failed above.
  auto w = xlsx_test::write_handmade_sheets(path, {65535, "'S%d' % (i + 1)", "'worksheets/sheet%d.xml' % (i + 1)", "1"});
  ASSERT_EQ(w.status, 0) << w.output;
  xlsx::Document* most = Excel_OpenFile(path);
  ASSERT_NE(most, nullptr);
  // The helper wrote the text "sheet1" into A1 of the first sheet, the only sheet whose part
  // exists.
  EXPECT_EQ(Excel_GetCellValue(Excel_OpenWorksheet_ByNumber(most, 1), "A1"), "sheet1");
  EXPECT_EQ(Excel_OpenWorksheet_ByNumber(most, 65535), nullptr);
  // 52 tells a listed sheet without a part apart from a sheet number beyond the list, which is 53.
  EXPECT_EQ(code(), 52);  // there, but its part is missing
  EXPECT_EQ(Excel_OpenWorksheet_ByNumber(most, 65536), nullptr);
  EXPECT_EQ(code(), 53);
  // The workbook is already at 65,535 sheets, so a further sheet is refused with 1, and the name
  // lookup that follows shows no sheet of that name was added.
  EXPECT_EQ(Excel_AddWorksheet(most, "One more"), nullptr);
  EXPECT_EQ(code(), 1);
  EXPECT_EQ(Excel_OpenWorksheet(most, "One more"), nullptr);
  EXPECT_EQ(code(), 53);
}

TEST_F(ExcelStore, ClosedWorkbooksAndDeletedSheetsAreRefusedEverywhereWith51) {
  // Two routes to a dead sheet handle are set up: a sheet deleted from a live workbook, and a
  // sheet of a workbook closed afterwards.
  xlsx::Document* doc = Excel_CreateDocument(folder + "/a.xlsx", true);
  xlsx::Worksheet* kept = Excel_OpenWorksheet(doc, "Sheet1");
  xlsx::Worksheet* deleted = Excel_AddWorksheet(doc, "Gone");
  Excel_DeleteWorksheet(deleted);
  EXPECT_EQ(code(), 0);
  xlsx::Document* closed = Excel_CreateDocument(folder + "/b.xlsx", true);
  xlsx::Worksheet* closedSheet = Excel_OpenWorksheet(closed, "Sheet1");
  Excel_CloseFile(closed);
  EXPECT_EQ(code(), 0);

  const std::function<void(xlsx::Document*)> doc_ops[] = {
      [](xlsx::Document* d) { Excel_CloseFile(d); },
      [](xlsx::Document* d) { Excel_SaveDocument(d, ""); },
      [](xlsx::Document* d) { EXPECT_EQ(Excel_OpenWorksheet(d, "Sheet1"), nullptr); },
      [](xlsx::Document* d) { EXPECT_EQ(Excel_OpenWorksheet_ByNumber(d, 1), nullptr); },
      [](xlsx::Document* d) { EXPECT_EQ(Excel_AddWorksheet(d, "New"), nullptr); },
  };
  // The kept sheet's pointer passed as a workbook also gives 51, so a pointer is accepted as a
  // workbook only when it is one of the open workbooks.
  for (xlsx::Document* d : {closed, reinterpret_cast<xlsx::Document*>(kept)}) {
    for (const auto& op : doc_ops) {
      dirty_code();
      op(d);
      EXPECT_EQ(code(), 51);
    }
  }
  const std::function<void(xlsx::Worksheet*)> sheet_ops[] = {
      [](xlsx::Worksheet* s) { Excel_RenameWorksheet(s, "X"); },
      [](xlsx::Worksheet* s) { Excel_DeleteWorksheet(s); },
      [](xlsx::Worksheet* s) { EXPECT_EQ(Excel_GetCellValue(s, "A1"), ""); },
      [](xlsx::Worksheet* s) { EXPECT_EQ(Excel_GetCellValue_ByNumber(s, 1, 1), ""); },
      [](xlsx::Worksheet* s) { Excel_SetCellValue(s, "A1", "x"); },
      [](xlsx::Worksheet* s) { Excel_SetCellValue_ByNumber(s, 1, 1, "x"); },
  };
  // A null sheet, a deleted sheet and a sheet of a closed workbook must all be refused by every
  // sheet operation.
  for (xlsx::Worksheet* s : {static_cast<xlsx::Worksheet*>(nullptr), deleted, closedSheet}) {
    for (const auto& op : sheet_ops) {
      dirty_code();
      op(s);
      EXPECT_EQ(code(), 51);
    }
  }
  EXPECT_EQ(documentList.size(), 1u);
  // Deleting a sheet and closing its workbook both removed their handles from openedSheetList; the
  // refused calls added nothing back.
  EXPECT_EQ(openedSheetList, std::vector<xlsx::Worksheet*>{kept});
  Excel_CloseFile(doc);
  EXPECT_EQ(code(), 0);
  // Closing the same workbook a second time is refused with 51, as for any workbook that is no
  // longer open.
  Excel_CloseFile(doc);
  EXPECT_EQ(code(), 51);
  dirty_code();
  Excel_CloseFile(nullptr);  // nothing open: nothing to do, code cleared
  EXPECT_EQ(code(), 0);
}

TEST_F(ExcelStore, AHandleOnceClosedOrDeletedIsNeverHandedOutAgain) {
  // Every handle ever returned goes into one set, and a failed insert means an address came back a
  // second time.
  std::set<void*> seen;
  for (int i = 0; i < 50; ++i) {
    xlsx::Document* doc = Excel_CreateDocument(folder + "/r.xlsx", true);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(seen.insert(doc).second) << "workbook handle reused at round " << i;
    xlsx::Worksheet* a = Excel_AddWorksheet(doc, "A");
    xlsx::Worksheet* s1 = Excel_OpenWorksheet(doc, "Sheet1");
    EXPECT_TRUE(seen.insert(a).second && seen.insert(s1).second) << "sheet handle reused at round " << i;
    Excel_DeleteWorksheet(a);
    // Odd rounds close the workbook by its handle and even rounds pass nullptr; both ways, later
    // rounds must get new addresses.
    Excel_CloseFile(i % 2 ? doc : nullptr);
  }
}

TEST_F(ExcelStore, WorksheetsAreOpenedOncePerSheetAndFoundByExactName) {
  xlsx::Document* doc = Excel_OpenFile(python_workbook("s.xlsx"));
  // A sheet is opened once: opening it again by name or by number returns the same handle, and
  // only one entry is added to openedSheetList.
  xlsx::Worksheet* data = Excel_OpenWorksheet(doc, "Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Excel_OpenWorksheet(doc, "Data"), data);
  EXPECT_EQ(Excel_OpenWorksheet_ByNumber(doc, 1), data);
  EXPECT_EQ(openedSheetList.size(), 1u);
  // The workbook has two sheets, so numbers below 1 and the number 3 are out of range and give 53.
  for (int bad : {0, -1, 3}) {
    dirty_code();
    EXPECT_EQ(Excel_OpenWorksheet_ByNumber(doc, bad), nullptr);
    EXPECT_EQ(code(), 53) << bad;
  }
  // Lookup by name is case-sensitive: "data" does not find "Data".
  EXPECT_EQ(Excel_OpenWorksheet(doc, "data"), nullptr);
  EXPECT_EQ(code(), 53);

  Excel_RenameWorksheet(data, "Renamed");
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(Excel_OpenWorksheet(doc, "Renamed"), data);
  for (const char* taken : {"Renamed", "Other"}) {
    // A name already in use, including the sheet's own current name, gives 54 for both renaming
    // and adding.
    Excel_RenameWorksheet(data, taken);
    EXPECT_EQ(code(), 54) << taken;
    EXPECT_EQ(Excel_AddWorksheet(doc, taken), nullptr);
    EXPECT_EQ(code(), 54) << taken;
  }
  // Names real spreadsheet programs reject would make a corrupt file: refused with 1.
  for (const std::string& bad : {std::string(), std::string(32, 'n'), std::string("a/b"), std::string("q?"),
                                std::string("[x]"), std::string("OTHER")}) {
    // These are the empty name, 32 characters, the characters / ? [ ], and "OTHER", which differs
    // only in case from an existing sheet, so it is refused with 1 and not with 54.
    dirty_code();
    EXPECT_EQ(Excel_AddWorksheet(doc, bad), nullptr);
    EXPECT_EQ(code(), 1) << bad;
    Excel_RenameWorksheet(data, bad);
    EXPECT_EQ(code(), 1) << bad;
  }
  xlsx::Worksheet* added = Excel_AddWorksheet(doc, "Added");
  ASSERT_NE(added, nullptr);
  // A new sheet is appended after the two existing ones, so it becomes number 3.
  EXPECT_EQ(Excel_OpenWorksheet_ByNumber(doc, 3), added);
}

TEST_F(ExcelStore, TheOnlyWorksheetCannotBeDeletedAndItsHandleStaysValid) {
  xlsx::Document* doc = Excel_CreateDocument(folder + "/one.xlsx", true);
  xlsx::Worksheet* only = Excel_OpenWorksheet(doc, "Sheet1");
  Excel_DeleteWorksheet(only);
  // The only sheet cannot be deleted; the call fails with 1 and leaves the handle among the open
  // ones.
  EXPECT_EQ(code(), 1);
  Excel_SetCellValue(only, "A1", "still here");
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(Excel_GetCellValue(only, "A1"), "still here");
}

TEST_F(ExcelStore, CellAddressesRowsAndColumnsAreCheckedBeforeTheCellIsTouched) {
  xlsx::Document* doc = Excel_OpenFile(python_workbook("c.xlsx"));
  xlsx::Worksheet* ws = Excel_OpenWorksheet(doc, "Data");
  // Each address must be upper-case letters followed by a row without leading zeros, with no $,
  // sheet prefix, spaces or range; anything else is 55.
  for (const char* bad : {"a1", "A01", "A0", "$A$1", "Sheet1!A1", " A1", "", "A1:B2"}) {
    dirty_code();
    EXPECT_EQ(Excel_GetCellValue(ws, bad), "");
    EXPECT_EQ(code(), 55) << bad;
    Excel_SetCellValue(ws, bad, "x");
    EXPECT_EQ(code(), 55) << bad;
  }
  // Rows of 2^32 and more and long column letters lie outside the sheet too: they must not
  // wrap around to a small row or column (A4294967297 would be A1, ZZZZZZZZZ1 a column near ZZ).
  for (const char* outside : {"XFE1", "A1048577", "A4294967296", "A4294967297", "ZZZZZZZZZ1", "BAAAAAAAA1"}) {
    // A well-formed address beyond the sheet gives 56 on reading and 57 on writing, which are not
    // the 55 of a malformed address.
    Excel_GetCellValue(ws, outside);
    EXPECT_EQ(code(), 56) << outside;
    Excel_SetCellValue(ws, outside, "x");
    EXPECT_EQ(code(), 57) << outside;
  }
  // Columns above 65535 would wrap around to column A or B; they are refused.
  const std::pair<int, int> bad_numbers[] = {{0, 1}, {1, 0}, {-1, 1}, {1, -5}, {1, 65536}, {1, 65537}};
  // For the numeric forms, a row or column below 1, or a column above 65535, is malformed and
  // gives 55.
  for (const auto& [row, column] : bad_numbers) {
    dirty_code();
    EXPECT_EQ(Excel_GetCellValue_ByNumber(ws, row, column), "");
    EXPECT_EQ(code(), 55) << row << "," << column;
    Excel_SetCellValue_ByNumber(ws, row, column, "x");
    EXPECT_EQ(code(), 55) << row << "," << column;
  }
  EXPECT_EQ(Excel_GetCellValue(ws, "A1"), "text");  // column 65537 did not write A1
  // Column 16385 is one past the last column, 16384, and row 1048577 is one past the last row, so
  // they are out of range (56 and 57) rather than malformed.
  Excel_GetCellValue_ByNumber(ws, 1, 16385);
  EXPECT_EQ(code(), 56);
  Excel_SetCellValue_ByNumber(ws, 1048577, 1, "x");
  EXPECT_EQ(code(), 57);

  dirty_code();
  EXPECT_EQ(Excel_GetCellValue(ws, "Z99"), "");  // never written: empty, no failure
  EXPECT_EQ(code(), 0);
  // B1 holds the number 12, so reading it as text gives an empty string and 56.
  EXPECT_EQ(Excel_GetCellValue_ByNumber(ws, 1, 2), "");  // a number is not text
  EXPECT_EQ(code(), 56);
  EXPECT_EQ(Excel_GetCellValue(ws, "C1"), "");  // nor is a boolean
  EXPECT_EQ(code(), 56);
}

TEST_F(ExcelStore, WrittenCellsAreTextAndSavedWorkbooksOpenInOpenpyxl) {
  const std::string path = python_workbook("w.xlsx");
  xlsx::Document* doc = Excel_OpenFile(path);
  xlsx::Worksheet* ws = Excel_OpenWorksheet(doc, "Data");
  // The value is stored as text even though it looks like a number; openpyxl's repr '42' below
  // shows a string.
  Excel_SetCellValue(ws, "B1", "42");
  // Column 28 is AB: A to Z take 1 to 26, then AA is 27 and AB is 28.
  Excel_SetCellValue_ByNumber(ws, 3, 28, "far");
  EXPECT_EQ(Excel_GetCellValue_ByNumber(ws, 1, 2), "42");
  EXPECT_EQ(code(), 0);
  // An empty path saves to the workbook's current path.
  Excel_SaveDocument(doc, "");
  EXPECT_EQ(code(), 0);
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Data']\n"
                      "print(repr(ws['B1'].value), ws['AB3'].value, ws['A1'].value)\n");
  EXPECT_EQ(r.output, "'42' far text\n");
}

TEST_F(ExcelStore, SavingUnderANewPathMakesItTheWorkbooksPath) {
  xlsx::Document* doc = Excel_CreateDocument(folder + "/first.xlsx", true);
  Excel_SetCellValue(Excel_OpenWorksheet(doc, "Sheet1"), "A1", "v");
  // Saving under a new path rebinds the document, so opening the new path returns the same handle.
  Excel_SaveDocument(doc, folder + "/second.xlsx");
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(Excel_OpenFile(folder + "/second.xlsx"), doc);
  Excel_SetCellValue(Excel_OpenWorksheet(doc, "Sheet1"), "A2", "later");
  Excel_SaveDocument(doc, "");  // now writes to the new path
  auto r = run_python("ws = openpyxl.load_workbook('" + folder + "/second.xlsx').active\n"
                      "print(ws['A1'].value, ws['A2'].value)\n"
                      "print(openpyxl.load_workbook('" + folder + "/first.xlsx').active['A1'].value)\n");
  // first.xlsx loads in openpyxl but has no A1, so creating the document wrote that file and the
  // later saves did not touch it.
  EXPECT_EQ(r.output, "v later\nNone\n");
}

TEST_F(ExcelStore, CreateNumbersTheNameUnlessToldToOverwrite) {
  const std::string path = folder + "/x.xlsx";
  xlsx::Document* first = Excel_CreateDocument(path, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->path(), path);
  // x.xlsx already exists on disk after the first create, so without overwrite the name gets the
  // suffix _1.
  xlsx::Document* numbered = Excel_CreateDocument(path, false);
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->path(), folder + "/x_1.xlsx");

  Excel_SetCellValue(Excel_OpenWorksheet(first, "Sheet1"), "A1", "in memory");
  // Overwriting a file that belongs to an open workbook makes a separate document; the open one
  // keeps its unsaved cell.
  xlsx::Document* second = Excel_CreateDocument(path, true);  // over an open workbook's file
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(documentList.size(), 3u);
  EXPECT_EQ(Excel_GetCellValue(Excel_OpenWorksheet(first, "Sheet1"), "A1"), "in memory");
  xlsx::Document* found = Excel_OpenFile(path);
  EXPECT_TRUE(found == first || found == second);
  // Which of the two documents the path finds is not fixed, but Excel_OpenFile must agree with
  // get_opened_ducument.
  EXPECT_EQ(found, get_opened_ducument(path)->first.get());

  // A name without extension in a folder with a dot in its name is numbered in the name.
  ASSERT_EQ(mkdir((folder + "/my.folder").c_str(), 0755), 0);
  ASSERT_NE(Excel_CreateDocument(folder + "/my.folder/notes", false), nullptr);
  xlsx::Document* plain = Excel_CreateDocument(folder + "/my.folder/notes", false);
  ASSERT_NE(plain, nullptr);
  // The suffix goes at the end of "notes", not before the dot in "my.folder".
  EXPECT_EQ(plain->path(), folder + "/my.folder/notes_1");
}

}  // namespace
