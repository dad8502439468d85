#pragma once
// qv_api::Excel: the store of open workbooks and worksheets, and the operations scripts run
// on them. Scripts hold raw handles: a document handle is an xlsx::Document*, a worksheet
// handle an xlsx::Worksheet*, both owned by the store until closed or deleted. Every
// operation clears the error code on success and stores its code on failure.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/values/ExcelSheetInfo.h"
#include "sdk/xlsx/Document.h"

namespace qv_api::Excel {

using DocumentList = std::map<std::shared_ptr<xlsx::Document>, std::vector<std::shared_ptr<xlsx::Worksheet>>>;

// Every open workbook, with the worksheet objects handed out from it in the order handed out.
extern DocumentList documentList;
// The address of every worksheet object handed out, in the order handed out.
extern std::vector<xlsx::Worksheet*> openedSheetList;

// ---- store lookups ----------------------------------------------------------------------

// The workbook whose path equals path byte for byte (the first in store order), or end.
DocumentList::iterator get_opened_ducument(const std::string& path);
// The workbook whose key is doc, or end.
DocumentList::iterator get_opened_ducument(xlsx::Document* doc);
// The workbook that holds the worksheet object at that address, or end.
DocumentList::iterator get_opened_ducument(xlsx::Worksheet* sheet);
DocumentList::iterator get_ducument(xlsx::Worksheet* sheet);
// sheet when it is a handed-out worksheet object, else null. Never dereferences sheet.
xlsx::Worksheet* validatePtr(xlsx::Worksheet* sheet);

// ---- workbooks ---------------------------------------------------------------------------

xlsx::Document* Excel_OpenFile(std::string path);
// Null closes every workbook. Unsaved changes are discarded.
void Excel_CloseFile(xlsx::Document* doc);
xlsx::Document* Excel_CreateDocument(std::string path, bool isOverwrite);
// An empty newPath saves in place.
void Excel_SaveDocument(xlsx::Document* doc, std::string newPath);

// ---- worksheets --------------------------------------------------------------------------

xlsx::Worksheet* Excel_OpenWorksheet(xlsx::Document* doc, std::string name);
// number counts from 1 in workbook order.
xlsx::Worksheet* Excel_OpenWorksheet_ByNumber(xlsx::Document* doc, int number);
xlsx::Worksheet* Excel_AddWorksheet(xlsx::Document* doc, std::string name);
void Excel_RenameWorksheet(xlsx::Worksheet* sheet, std::string name);
void Excel_DeleteWorksheet(xlsx::Worksheet* sheet);

// ---- cells -------------------------------------------------------------------------------

std::string Excel_GetCellValue(xlsx::Worksheet* sheet, std::string address);
std::string Excel_GetCellValue_ByNumber(xlsx::Worksheet* sheet, int row, int column);
void Excel_SetCellValue(xlsx::Worksheet* sheet, std::string address, std::string value);
void Excel_SetCellValue_ByNumber(xlsx::Worksheet* sheet, int row, int column, std::string value);

// ---- listing and search --------------------------------------------------------------
//
// Patterns: with isRegex false the caller's text is found as a case-sensitive substring
// (".*" + the escaped text + ".*", so "." matches no line break); with isRegex true the text
// is an ECMAScript pattern that must match the whole cell text. Ranges: "" for the used range,
// or ROWS "," COLS with ROWS = r | r1:r2 | empty and COLS = c | c1:c2 | L | L1:L2 | empty.

// The sheets of the workbook, in sheet order, whose names match and no exclusion entry
// matches; every sheet of the workbook is opened on the way.
std::shared_ptr<std::vector<qv_object::ExcelSheetInfo>> Excel_GetWorksheetList(xlsx::Document* doc, std::string searchStr,
                                                                                bool isRegex,
                                                                                std::vector<std::string> exclusionList);
// The matching cells of the range.
std::shared_ptr<qv_object::ExcelSheetInfo> Excel_SearchCellsInWorksheet(xlsx::Worksheet* sheet, std::string searchStr,
                                                                        std::string range, bool isRegex);
// The rows of the range whose cell in targetColumn (letters or a number) matches, with the
// texts of the range's columns.
std::shared_ptr<qv_object::ExcelSheetInfo> Excel_SearchRowsInWorksheet(xlsx::Worksheet* sheet, std::string searchStr,
                                                                       std::string targetColumn, std::string range,
                                                                       bool isRegex);
// The one-sheet searches over every sheet, keeping the sheets with hits, in sheet order.
std::shared_ptr<std::vector<std::shared_ptr<qv_object::ExcelSheetInfo>>> Excel_SearchCellsInAllWorksheets(
    xlsx::Document* doc, std::string searchStr, std::string range, bool isRegex);
std::shared_ptr<std::vector<std::shared_ptr<qv_object::ExcelSheetInfo>>> Excel_SearchRowsInAllWorksheets(
    xlsx::Document* doc, std::string searchStr, std::string targetColumn, std::string range, bool isRegex);

// The range a search covers. Throws CommonExeption 55 for a text outside the grammar; the
// layer's own failures (an empty sheet, reversed corners, cells outside the sheet) pass.
std::shared_ptr<xlsx::CellRange> resolve_range(xlsx::Worksheet* sheet, std::string range);

}  // namespace qv_api::Excel
