/*
 * Drives xlsx::Document end to end. Each test creates or opens a package in its own fresh folder,
 * changes it through the workbook, worksheet and cell handles, and saves. It then checks the
 * result twice: by reading it back through the layer, and by running openpyxl through run_python,
 * whose printed output must match an exact string. Some packages are first built by Python, so
 * that parts written by other programs get read. POSIX calls check what a save does to the file
 * system (modes, symbolic links, leftover files), and a replacement umask counts calls so a test
 * can show that saving leaves the process-wide mask alone.
 */
#include "sdk/xlsx/Document.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "tests/sdk/xlsx/python_oracle.h"
#include "tests/sdk/xlsx/zip_bytes.h"

// Every umask call in the process comes here (the test program's definition is found before
// the C library's), so a test sees whether the layer touched it.
std::atomic<int> umask_calls{0};
// Forwards through the raw system call because this definition hides the library's umask, so
// calling ::umask here would call this function again. The count grows for every caller, the tests
// included, so a check must take its baseline after any umask call of its own.
extern "C" mode_t umask(mode_t mask) {
  ++umask_calls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

using xlsx_test::fresh_folder;
using xlsx_test::package_declaring;
using xlsx_test::py_str;
using xlsx_test::run_python;
using xlsx_test::write_file;

// Keeps the permission bits together with setuid, setgid and sticky, so 0640 matches only when no
// other bit is set. A path that stat cannot reach gives 0, which matches no expected mode.
mode_t mode_of(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// ru_maxrss is the process's peak resident size, in KiB on Linux. It is a high-water mark, so the
// difference between two readings grows only when the code between them pushes the peak higher.
long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Returns every name except . and .. in readdir order, which is unspecified, so callers sort
// before comparing. A folder that cannot be opened gives an empty list.
std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
    closedir(d);
  }
  return out;
}

// create writes the file at once: openpyxl below loads it without any save, and the new workbook
// holds exactly one sheet, named Sheet1.
TEST(XlsxDocument, CreateWritesAOneSheetWorkbookThatOpenpyxlReads) {
  const std::string path = fresh_folder() + "/new.xlsx";
  xlsx::Document doc;
  doc.create(path, false);
  EXPECT_EQ(doc.path(), path);
  EXPECT_EQ(doc.workbook().sheetNames(), std::vector<std::string>{"Sheet1"});
  auto r = run_python("wb = openpyxl.load_workbook('" + path + "')\nprint(wb.sheetnames)\n");
  EXPECT_EQ(r.output, "['Sheet1']\n");
  EXPECT_THROW(xlsx::Document().create(path, false), xlsx::Error);  // no silent overwrite
}

TEST(XlsxDocument, TextWrittenByTheLayerReadsBackHereAndInOpenpyxl) {
  const std::string path = fresh_folder() + "/text.xlsx";
  // The list covers edge blanks, a newline, a tab, non-ASCII text, the five XML special
  // characters, the empty string, and digits that must not turn into a number.
  const std::vector<std::string> texts = {"plain",   "  blanks kept  ", "two\nlines", "tab\there",
                                          "日本語テキスト", "a&b<c>\"d'",   "",          "42"};
  {
    xlsx::Document doc;
    doc.create(path, true);
    auto ws = doc.workbook().worksheet("Sheet1");
    for (size_t i = 0; i < texts.size(); ++i) ws.cell(static_cast<uint32_t>(i + 1), 1).value().setString(texts[i]);
    doc.save();
  }
  std::string expected = "[";
  for (const auto& t : texts) expected += py_str(t) + ",";
  expected += "]";
  // openpyxl reads an empty text cell as None, so the script maps falsy values to '' before
  // comparing. The last line prints the type code of row 8, the "42" cell.
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Sheet1']\n" + "exp = " + expected +
                      "\ngot = [ws.cell(row=i+1, column=1).value for i in range(len(exp))]\n"
                      "print('ok' if [g or '' for g in got] == exp else repr(got))\n"
                      "print(ws.cell(row=8, column=1).data_type)\n");
  EXPECT_EQ(r.output, "ok\ns\n");  // "42" stays a text cell

  // Read back through the layer, every entry, the empty one included, keeps the String type and
  // its exact bytes.
  xlsx::Document again;
  again.open(path);
  auto ws = again.workbook().worksheet("Sheet1");
  for (size_t i = 0; i < texts.size(); ++i) {
    auto value = ws.cell(static_cast<uint32_t>(i + 1), 1).value().getValue();
    EXPECT_EQ(value.type(), xlsx::ValueType::String);
    EXPECT_EQ(value.getText(), texts[i]);
  }
}

TEST(XlsxDocument, ControlCharactersAndLiteralEscapesSurviveAndKeepTheFileReadable) {
  const std::string path = fresh_folder() + "/control.xlsx";
  // The explicit lengths keep the embedded NUL, where a plain literal would end the string.
  // Together the pieces hold BEL, NUL, CR, LF and ESC.
  const std::string control = std::string("bell\x07", 5) + std::string("nul\0end", 7) + "\r\n\x1b";
  const std::string literal = "_x0041_ and _x005F_ stay as typed";
  {
    xlsx::Document doc;
    doc.create(path, true);
    auto ws = doc.workbook().worksheet("Sheet1");
    ws.cell("A1").value().setString(control);
    ws.cell("A2").value().setString(literal);
    // Bytes that are not valid UTF-8 are refused, and the failed write leaves no stored cell
    // behind.
    EXPECT_THROW(ws.cell("A3").value().setString("bad \xff utf-8"), xlsx::Error);
    EXPECT_FALSE(ws.cell("A3").exists());
    doc.save();
  }
  // A raw control character would make openpyxl (and Excel) refuse the whole file.
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['Sheet1']\nprint(repr(ws['A1'].value))\n");
  // The expected repr shows each control character stored as a _xHHHH_ escape (0007, 0000, 000D
  // and 001B) while the line feed stays raw. Reading back here turns the escapes into bytes again,
  // yet leaves A2's typed _x0041_ text as it was.
  EXPECT_EQ(r.output, "'bell_x0007_nul_x0000_end_x000D_\\n_x001B_'\n");
  xlsx::Document again;
  again.open(path);
  auto ws = again.workbook().worksheet("Sheet1");
  EXPECT_EQ(ws.cell("A1").value().getString(), control);
  EXPECT_EQ(ws.cell("A2").value().getString(), literal);
}

TEST(XlsxDocument, ReadsWhatOpenpyxlWritesAndKeepsStylesAndOtherPartsOnSave) {
  const std::string folder = fresh_folder();
  const std::string src = folder + "/py.xlsx", out = folder + "/out.xlsx", same = folder + "/same.xlsx";
  auto w = run_python(
      "from openpyxl.styles import Font\n"
      "from openpyxl.workbook.defined_name import DefinedName\n"
      "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
      "ws['A1'] = 'head'; ws['A1'].font = Font(bold=True)\n"
      "ws['B2'] = 42; ws['C2'] = 3.14; ws['D2'] = True; ws['E2'] = False; ws['AA3'] = 'far'\n"
      "o = wb.create_sheet('Other'); o['A1'] = 'untouched'\n"
      "wb.defined_names.append(DefinedName('myName', attr_text='Data!$A$1'))\n"
      "wb.save('" + src + "')\n");
  ASSERT_EQ(w.status, 0) << w.output;

  xlsx::Document doc;
  doc.open(src);
  EXPECT_EQ(doc.workbook().sheetNames(), (std::vector<std::string>{"Data", "Other"}));
  auto ws = doc.workbook().worksheet("Data");
  EXPECT_EQ(ws.cell("A1").value().getString(), "head");
  // Values keep their types: 42 is an Integer, the float reads in six-decimal fixed form, booleans
  // read as true and false, and getText throws for anything that is not text.
  EXPECT_EQ(ws.cell("B2").value().getValue().type(), xlsx::ValueType::Integer);
  EXPECT_EQ(ws.cell("B2").value().getString(), "42");
  EXPECT_EQ(ws.cell("C2").value().getString(), "3.140000");
  EXPECT_EQ(ws.cell("D2").value().getString(), "true");
  EXPECT_EQ(ws.cell("E2").value().getString(), "false");
  EXPECT_EQ(ws.cell("AA3").value().getString(), "far");
  EXPECT_THROW(ws.cell("B2").value().getValue().getText(), xlsx::Error);
  // AA3 sets both bounds: row 3, and column 27, since A to Z are 1 to 26 and AA follows.
  EXPECT_EQ(ws.rowCount(), 3u);
  EXPECT_EQ(ws.columnCount(), 27u);

  doc.saveAs(same);  // nothing changed: every part is copied as it was
  // Both edits replace what openpyxl wrote: A1 keeps its bold style under new text, and B2 turns
  // from a number into text.
  ws.cell("A1").value().setString("new head");
  ws.cell("B2").value().setString("was a number");
  doc.saveAs(out);
  // saveAs moves the document to the new file, so a later save writes out.xlsx rather than the
  // source.
  EXPECT_EQ(doc.path(), out);

  // Compares every part byte for byte. The unchanged copy must equal the source, and after the
  // edits only the first worksheet part may differ. The remaining lines check the kept style, the
  // number left alone, the untouched sheet and the defined name.
  auto r = run_python(
      "def parts(p):\n"
      "    z = zipfile.ZipFile(p); return {n: z.read(n) for n in z.namelist()}\n"
      "a, b, c = parts('" + src + "'), parts('" + same + "'), parts('" + out + "')\n"
      "print(a == b)\n"
      "print(sorted(n for n in a if a[n] != c.get(n)))\n"
      "wb = openpyxl.load_workbook('" + out + "'); ws = wb['Data']\n"
      "print(ws['A1'].value, ws['A1'].font.b, ws['B2'].value, ws['C2'].value, wb['Other']['A1'].value)\n"
      "print(list(wb.defined_names.definedName)[0].attr_text)\n");
  EXPECT_EQ(r.output,
            "True\n['xl/worksheets/sheet1.xml']\nnew head True was a number 3.14 untouched\nData!$A$1\n");
}

TEST(XlsxDocument, ReadsSharedRichAndInlineStringsFormulaValuesAndAbsoluteTargets) {
  // A package as other spreadsheet programs write it: absolute relationship targets, a
  // namespace prefix, rich-text and phonetic runs, escapes, formulas with cached values.
  const std::string path = fresh_folder() + "/handmade.xlsx";
  // The workbook and sheet use absolute targets. The strings target ../book/strings.xml resolves
  // from book/ back into book/, the calculation chain's target is relative to book/, and every
  // element carries an x: prefix.
  auto w = run_python(
      "M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
      "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
      "P = 'http://schemas.openxmlformats.org/package/2006/relationships'\n"
      "z = zipfile.ZipFile('" + path + "', 'w')\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/book/main.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/book/sheets/s.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/book/strings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
      "<Override PartName=\"/book/calc.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
      "</Types>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"'+P+'\"><Relationship Id=\"rId1\" "
      "Type=\"'+R+'/officeDocument\" Target=\"/book/main.xml\"/></Relationships>')\n"
      "z.writestr('book/main.xml', '<x:workbook xmlns:x=\"'+M+'\" xmlns:rel=\"'+R+'\"><x:sheets>"
      "<x:sheet name=\"S\" sheetId=\"1\" rel:id=\"a\"/></x:sheets></x:workbook>')\n"
      "z.writestr('book/_rels/main.xml.rels', '<Relationships xmlns=\"'+P+'\">"
      "<Relationship Id=\"a\" Type=\"'+R+'/worksheet\" Target=\"/book/sheets/s.xml\"/>"
      "<Relationship Id=\"b\" Type=\"'+R+'/sharedStrings\" Target=\"../book/strings.xml\"/>"
      "<Relationship Id=\"c\" Type=\"'+R+'/calcChain\" Target=\"calc.xml\"/></Relationships>')\n"
      "z.writestr('book/calc.xml', '<x:calcChain xmlns:x=\"'+M+'\"><x:c r=\"B2\" i=\"1\"/><x:c r=\"C2\"/>"
      "<x:c r=\"D2\"/></x:calcChain>')\n"
      "z.writestr('book/strings.xml', '<x:sst xmlns:x=\"'+M+'\">"
      "<x:si><x:t>plain</x:t></x:si>"
      "<x:si><x:r><x:t>rich </x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t>text</x:t></x:r>"
      "<x:rPh sb=\"0\" eb=\"1\"><x:t>ふりがな</x:t></x:rPh></x:si>"
      "<x:si><x:t xml:space=\"preserve\">  </x:t></x:si>"
      "<x:si><x:t>line_x000D_break</x:t></x:si></x:sst>')\n"
      "z.writestr('book/sheets/s.xml', '<x:worksheet xmlns:x=\"'+M+'\"><x:sheetData>"
      "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\" t=\"s\"><x:v>1</x:v></x:c>"
      "<x:c r=\"C1\" t=\"s\"><x:v>2</x:v></x:c><x:c r=\"D1\" t=\"s\"><x:v>3</x:v></x:c></x:row>"
      "<x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\"><x:is><x:t>inline</x:t></x:is></x:c>"
      "<x:c r=\"B2\" t=\"str\"><x:f>A2&amp;\"!\"</x:f><x:v>inline!</x:v></x:c>"
      "<x:c r=\"C2\"><x:f>1+1</x:f><x:v>2</x:v></x:c><x:c r=\"D2\" t=\"b\"><x:f>TRUE()</x:f><x:v>1</x:v></x:c>"
      "<x:c r=\"E2\" t=\"e\"><x:v>#DIV/0!</x:v></x:c><x:c r=\"F2\"/><x:c r=\"G2\"><x:v>1.5E-3</x:v></x:c>"
      "</x:row></x:sheetData></x:worksheet>')\n"
      "z.close()\n");
  ASSERT_EQ(w.status, 0) << w.output;
  xlsx::Document doc;
  doc.open(path);
  auto ws = doc.workbook().worksheet("S");
  // B1 joins its runs and drops the phonetic run, C1 keeps its preserved blanks, and D1's _x000D_
  // becomes a carriage return. Formula cells read their cached values: whole C2 as 2 and boolean
  // D2 as true. E2 gives its error text, valueless F2 an empty string, and G2's 1.5E-3 reads in
  // six-decimal form.
  const std::pair<const char*, const char*> expected[] = {
      {"A1", "plain"},   {"B1", "rich text"}, {"C1", "  "},   {"D1", "line\rbreak"},  {"A2", "inline"},
      {"B2", "inline!"}, {"C2", "2"},         {"D2", "true"}, {"E2", "#DIV/0!"},      {"F2", ""},
      {"G2", "0.001500"}};
  for (const auto& [address, text] : expected) EXPECT_EQ(ws.cell(address).value().getString(), text) << address;

  // Writing over a formula keeps the package readable: openpyxl sees the new text, and the
  // calculation chain, which would now name a cell without a formula, is gone everywhere.
  ws.cell("C2").value().setString("no formula");
  // H9 lies in a row the sheet does not yet have.
  ws.cell("H9").value().setString("new");
  doc.save();
  // Looks for the calc.xml part and for any part still naming it or the calcChain type, which
  // covers both the content-type override and the workbook relationship.
  auto r = run_python("ws = openpyxl.load_workbook('" + path + "')['S']\nprint(ws['C2'].value, ws['H9'].value)\n"
                      "z = zipfile.ZipFile('" + path + "')\n"
                      "print('book/calc.xml' in z.namelist(), [n for n in z.namelist()\n"
                      "      if b'calcChain' in z.read(n) or b'calc.xml' in z.read(n)])\n");
  EXPECT_EQ(r.output, "no formula new\nFalse []\n");
}

TEST(XlsxDocument, AFailedSaveLeavesTheTargetAndTheFolderAsTheyWere) {
  const std::string folder = fresh_folder();
  xlsx::Document doc;
  doc.create(folder + "/a.xlsx", true);
  // taken is a folder holding another folder, so no file can replace it. missing/ does not exist,
  // so nothing can be created inside it.
  mkdir((folder + "/taken").c_str(), 0755);
  mkdir((folder + "/taken/inner").c_str(), 0755);
  EXPECT_THROW(doc.saveAs(folder + "/taken"), xlsx::Error);
  EXPECT_THROW(doc.saveAs(folder + "/missing/x.xlsx"), xlsx::Error);
  // Neither failure moves the document to the new path.
  EXPECT_EQ(doc.path(), folder + "/a.xlsx");
  auto entries = folder_entries(folder);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"a.xlsx", "taken"}));  // no temporary file left
  struct stat st;
  // The inner folder still existing shows the failed save neither removed nor replaced taken.
  ASSERT_EQ(stat((folder + "/taken/inner").c_str(), &st), 0);
}

TEST(XlsxDocument, SheetsAreAddedRenamedAndDeletedAsOpenpyxlSeesThem) {
  const std::string path = fresh_folder() + "/sheets.xlsx";
  xlsx::Document doc;
  doc.create(path, true);
  auto book = doc.workbook();
  book.addWorksheet("Two");
  book.addWorksheet("Three");
  book.worksheet("Two").cell("B2").value().setString("in two");
  book.worksheet("Three").setName("Renamed");
  // Deleting an unknown name throws and changes nothing.
  EXPECT_THROW(book.deleteSheet("Nope"), xlsx::Error);
  // Sheet1 can be deleted once other sheets exist. The saved order is the order of adding, with
  // the renamed sheet in its place.
  book.deleteSheet("Sheet1");
  doc.save();
  auto r = run_python("wb = openpyxl.load_workbook('" + path + "')\nprint(wb.sheetnames, wb['Two']['B2'].value)\n");
  EXPECT_EQ(r.output, "['Two', 'Renamed'] in two\n");

  book.deleteSheet("Two");
  EXPECT_THROW(book.deleteSheet("Renamed"), xlsx::Error);  // a workbook keeps one worksheet
  EXPECT_EQ(book.sheetNames(), std::vector<std::string>{"Renamed"});
}

TEST(XlsxDocument, DeletingASheetKeepsSheetLocalNamesAndTheActiveSheetPointingRight) {
  const std::string path = fresh_folder() + "/local.xlsx";
  // localSheetId counts sheets from 0, so onB is bound to B (1) and onC to C (2). The active sheet
  // is C, at index 2.
  auto w = run_python(
      "from openpyxl.workbook.defined_name import DefinedName\n"
      "wb = openpyxl.Workbook(); wb.active.title = 'A'; wb.create_sheet('B'); wb.create_sheet('C')\n"
      "wb.defined_names.append(DefinedName('onB', localSheetId=1, attr_text='B!$A$1'))\n"
      "wb.defined_names.append(DefinedName('onC', localSheetId=2, attr_text='C!$A$1'))\n"
      "wb.active = 2\nwb.save('" + path + "')\n");
  ASSERT_EQ(w.status, 0) << w.output;
  xlsx::Document doc;
  doc.open(path);
  doc.workbook().deleteSheet("B");
  doc.save();
  auto r = run_python("wb = openpyxl.load_workbook('" + path + "')\n"
                      "print(wb.sheetnames, wb.active.title)\n"
                      "print([(d.name, d.localSheetId) for d in wb.defined_names.definedName])\n");
  // After B goes, its local name onB is dropped, onC's index falls from 2 to 1, and the active
  // index follows C to 1.
  EXPECT_EQ(r.output, "['A', 'C'] C\n[('onC', 1)]\n");
}

TEST(XlsxDocument, SheetNamesThatSpreadsheetProgramsRejectAreRefused) {
  xlsx::Document doc;
  doc.create(fresh_folder() + "/names.xlsx", true);
  auto book = doc.workbook();
  book.addWorksheet("Other");
  // The refused names are: the empty name, 32 characters (31 is accepted below), each of the
  // characters [ ] : * ? / \, a case-only variant of the existing Sheet1, and a name holding a
  // tab.
  const std::string refused[] = {"",      std::string(32, 'x'), "a[b", "a]b", "a:b", "a*b", "a?b", "a/b",
                                 "a\\b", "SHEET1",             "tab\tname"};
  for (const auto& name : refused) {
    // Each name is tried both as a new sheet and as a rename of Other. The check after the loop
    // shows that no refused attempt left a sheet or a changed name behind.
    EXPECT_THROW(book.addWorksheet(name), xlsx::Error) << name;
    EXPECT_THROW(book.worksheet("Other").setName(name), xlsx::Error) << name;
  }
  EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Sheet1", "Other"}));
  book.addWorksheet(std::string(31, 'x'));
  book.addWorksheet("日本語の名前");
  book.worksheet("Sheet1").setName("sheet1");  // a sheet may change the case of its own name
  // Sheet1 renamed, Other, the 31-character name and the Japanese name make four sheets.
  EXPECT_EQ(book.sheetCount(), 4);
}

TEST(XlsxDocument, OpeningSomethingThatIsNoWorkbookFails) {
  const std::string folder = fresh_folder();
  {
    std::ofstream(folder + "/text.xlsx") << "just text";
  }
  EXPECT_THROW(xlsx::Document().open(folder + "/text.xlsx"), xlsx::Error);
  EXPECT_THROW(xlsx::Document().open(folder + "/missing.xlsx"), xlsx::Error);
  auto w = run_python("zipfile.ZipFile('" + folder + "/empty.xlsx', 'w').writestr('x.txt', 'x')\n");
  EXPECT_THROW(xlsx::Document().open(folder + "/empty.xlsx"), xlsx::Error);
}

TEST(XlsxDocument, SavingKeepsTheReplacedFilesModeAndGivesANewFileTheUmasksMode) {
  const std::string folder = fresh_folder();
  // The expected 0640 is what a mask of 027 leaves of 0666: group write and every bit for others
  // are dropped.
  const mode_t old_mask = ::umask(027);
  xlsx::Document doc;
  doc.create(folder + "/new.xlsx", true);
  EXPECT_EQ(mode_of(folder + "/new.xlsx"), 0640u);
  ASSERT_EQ(::chmod((folder + "/new.xlsx").c_str(), 0604), 0);
  // Saving over an existing file carries its mode across, whereas saveAs to a new name below gets
  // the umask's mode again.
  doc.save();
  EXPECT_EQ(mode_of(folder + "/new.xlsx"), 0604u);  // kept, although the umask would drop o+r
  doc.saveAs(folder + "/other.xlsx");
  EXPECT_EQ(mode_of(folder + "/other.xlsx"), 0640u);
  ::umask(old_mask);
}

// The umask belongs to the whole process: a save that set it to 0 even for a moment would let
// files other threads create meanwhile come out writable by everyone.
TEST(XlsxDocument, SavingNeverChangesTheProcessUmask) {
  const std::string folder = fresh_folder();
  // The baseline is taken before any layer call, so a umask call during create, saveAs or save
  // raises the count.
  const int calls_before = umask_calls.load();
  xlsx::Document doc;
  doc.create(folder + "/book.xlsx", false);
  doc.saveAs(folder + "/copy.xlsx");
  doc.save();
  EXPECT_EQ(umask_calls.load(), calls_before);
}

TEST(XlsxDocument, SavingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
  const std::string folder = fresh_folder();
  {
    xlsx::Document doc;
    doc.create(folder + "/real.xlsx", true);
  }
  ASSERT_EQ(::mkdir((folder + "/links").c_str(), 0755), 0);
  // first.xlsx points relatively to ../real.xlsx, which resolves from the links folder.
  // second.xlsx points to first.xlsx by absolute path, so the save has to follow two links of
  // different kinds.
  ASSERT_EQ(::symlink("../real.xlsx", (folder + "/links/first.xlsx").c_str()), 0);  // relative
  ASSERT_EQ(::symlink((folder + "/links/first.xlsx").c_str(), (folder + "/second.xlsx").c_str()), 0);
  xlsx::Document doc;
  doc.open(folder + "/second.xlsx");
  doc.workbook().worksheet("Sheet1").cell("A1").value().setString("through the links");
  doc.save();
  struct stat st;
  // After the save, both links must still be links, and the new text must land in real.xlsx.
  ASSERT_EQ(::lstat((folder + "/second.xlsx").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat((folder + "/links/first.xlsx").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  auto r = run_python("print(openpyxl.load_workbook('" + folder + "/real.xlsx').active['A1'].value)\n");
  EXPECT_EQ(r.output, "through the links\n");
  // No temporary file may remain in the folder that holds second.xlsx and real.xlsx.
  auto entries = folder_entries(folder);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"links", "real.xlsx", "second.xlsx"}));
}

// A few hundred bytes may declare entries of gigabytes. Such a package is refused at once,
// without the memory its directory asks for.
TEST(XlsxDocument, APackageDeclaringHugeEntriesIsRefusedWithoutUnpackingThem) {
  const std::string folder = fresh_folder();
  // Each case lists the sizes that the package directory claims for its entries, and
  // package_declaring builds them into a file of under 400 bytes. The third case uses the ZIP64
  // form because 5 GiB exceeds a 32-bit size field.
  const struct {
    const char* name;
    std::vector<xlsx_test::DeclaredEntry> entries;
  } cases[] = {
      {"4 GiB that never arrive", {{"[Content_Types].xml", 0xFFFFFFFEull}}},
      {"two of 3 GiB", {{"a.xml", 3ull << 30}, {"b.xml", 3ull << 30}}},
      {"ZIP64 5 GiB", {{"[Content_Types].xml", 5ull << 30}}},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/bomb.xlsx";
    const std::string bytes = package_declaring(c.entries);
    write_file(path, bytes);
    EXPECT_LT(bytes.size(), 400u) << c.name;
    // Opening must fail within two seconds and raise the peak resident size by less than 256 MiB,
    // which is 256 * 1024 in the KiB that ru_maxrss counts.
    const long rss_before = peak_rss_kib();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(xlsx::Document().open(path), xlsx::Error) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    EXPECT_LT(peak_rss_kib() - rss_before, 256 * 1024) << c.name;
  }
}

}  // namespace
