#pragma once
// Test support: workbooks of many sheets, written by hand with Python's zipfile, whose sheet
// names and parts are whatever a test needs (repeated names, sheets sharing a part, parts that
// are missing), which no spreadsheet program would write.
#include <string>

#include "tests/sdk/xlsx/python_oracle.h"

namespace xlsx_test {

struct HandmadeSheets {
  int count = 1;
  // Python expressions of the 0-based sheet number i.
  std::string name = "'S%d' % (i + 1)";
  std::string target = "'worksheets/sheet%d.xml' % (i + 1)";  // relative to xl/
  // How many of the sheets' parts exist, first ones first; the others' parts are missing.
  std::string written = "n";
};

// Writes the workbook to path. Sheet i holds one cell, A1, with the text "sheet<i+1>", except
// that the second sheet holds "hit". Returns the Python result (status 0 on success).
inline PythonResult write_handmade_sheets(const std::string& path, const HandmadeSheets& w) {
  return run_python(
      "M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
      "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
      "P = 'http://schemas.openxmlformats.org/package/2006/relationships'\n"
      "n = " + std::to_string(w.count) + "\n"
      "names = [" + w.name + " for i in range(n)]\n"
      "targets = [" + w.target + " for i in range(n)]\n"
      "z = zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"'+P+'\"><Relationship Id=\"rId1\" "
      "Type=\"'+R+'/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
      "z.writestr('xl/workbook.xml', '<workbook xmlns=\"'+M+'\" xmlns:r=\"'+R+'\"><sheets>' + ''.join("
      "'<sheet name=\"%s\" sheetId=\"%d\" r:id=\"rId%d\"/>' % (names[i], i + 1, i + 1) for i in range(n))"
      " + '</sheets></workbook>')\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"'+P+'\">' + ''.join("
      "('<Relationship Id=\"rId%d\" Type=\"'+R+'/worksheet\" Target=\"%s\"/>') % (i + 1, targets[i]) for i in range(n))"
      " + '</Relationships>')\n"
      "done = set()\n"
      "for i in range(" + w.written + "):\n"
      "    if targets[i] in done: continue\n"
      "    done.add(targets[i])\n"
      "    z.writestr('xl/' + targets[i], '<worksheet xmlns=\"'+M+'\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
      "<is><t>%s</t></is></c></row></sheetData></worksheet>' % ('hit' if i == 1 else 'sheet%d' % (i + 1)))\n"
      "z.close()\n");
}

}  // namespace xlsx_test
