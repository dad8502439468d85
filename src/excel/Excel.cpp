#include "excel/Excel.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "core/utility/common.h"
#include "core/values/qv_Path.h"
#include "excel/excel_frame.h"
#include "excel/store_checks.h"

namespace qv_api::Excel {

DocumentList documentList;
std::vector<xlsx::Worksheet*> openedSheetList;

namespace {

using detail::fail;
using detail::require_open_workbook;
using detail::require_open_worksheet;
using detail::require_workbook_of_worksheet;
using detail::run_in_frame;
using detail::with_code;
namespace fs = std::filesystem;

// Handles are raw addresses checked by membership. If a closed workbook's or a deleted
// sheet's address were handed out again, a script's stale handle would pass the check and
// silently work on another workbook. So the small handle objects are never given back to
// the allocator: their contents are released, the empty shells are kept for the life of
// the process (a few bytes each).
std::vector<void*>& retired_handles() {
  static auto* shells = new std::vector<void*>();  // never destroyed: the shells stay reachable
  return *shells;
}

std::shared_ptr<xlsx::Document> new_document() {
  return std::shared_ptr<xlsx::Document>(new xlsx::Document(), [](xlsx::Document* doc) {
    doc->close();
    retired_handles().push_back(doc);
  });
}

std::shared_ptr<xlsx::Worksheet> new_worksheet(const xlsx::Worksheet& sheet) {
  return std::shared_ptr<xlsx::Worksheet>(new xlsx::Worksheet(sheet), [](xlsx::Worksheet* ws) {
    *ws = xlsx::Worksheet();
    retired_handles().push_back(ws);
  });
}

std::string absolute_path(std::string path) {
  qv_object::qv_Path p(std::move(path));
  return p.FilePath->value;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::status(qv_utility::utf8_to_multi(path), ec));
}

// A cell address: upper-case column letters, then a row number without a leading zero.
// The same test as the pattern ^[A-Z]+[1-9][0-9]*$, without compiling a pattern per call.
bool is_cell_address(const std::string& address) {
  size_t i = 0;
  while (i < address.size() && address[i] >= 'A' && address[i] <= 'Z') ++i;
  if (i == 0 || i == address.size() || address[i] < '1' || address[i] > '9') return false;
  for (++i; i < address.size(); ++i)
    if (address[i] < '0' || address[i] > '9') return false;
  return true;
}

// Rows and columns given by number. A column above 65535 would wrap to another column on
// its way to the sheet; it is refused like any bad column.
void check_row_column(int row, int column) {
  if (row <= 0 || column <= 0 || column > 65535) fail(qv_error::InvalidCellAddress);
}

// Look-ups over the worksheet objects handed out, beside the exported lists, so that finding
// or checking one costs the same however many are open: listing or searching a workbook hands
// out one per sheet and checks each again. Kept in step with openedSheetList.
struct HandleIndex {
  std::unordered_set<xlsx::Worksheet*> live;  // every object of openedSheetList
  // The object handed out for each sheet (a sheet has one name, so this is "the object of that
  // name" as well).
  std::unordered_map<xlsx::Worksheet, xlsx::Worksheet*, xlsx::Worksheet::Hash> bySheet;

  void forget(xlsx::Worksheet* ws) {
    live.erase(ws);
    bySheet.erase(*ws);
  }
};
HandleIndex handles;

// Hands out a worksheet object for sheet in the workbook entry, or the one already handed
// out for that sheet.
xlsx::Worksheet* hand_out(DocumentList::iterator entry, const xlsx::Worksheet& sheet) {
  auto found = handles.bySheet.find(sheet);
  if (found != handles.bySheet.end()) return found->second;
  auto object = new_worksheet(sheet);
  xlsx::Worksheet* ws = object.get();
  entry->second.push_back(std::move(object));
  try {
    openedSheetList.push_back(ws);
    handles.live.insert(ws);
    handles.bySheet.emplace(sheet, ws);
  } catch (...) {
    handles.forget(ws);
    if (!openedSheetList.empty() && openedSheetList.back() == ws) openedSheetList.pop_back();
    entry->second.pop_back();
    throw;
  }
  return ws;
}

void release_sheets(DocumentList::value_type& entry) {
  for (const auto& ws : entry.second) handles.forget(ws.get());
  openedSheetList.erase(std::remove_if(openedSheetList.begin(), openedSheetList.end(),
                                       [&](xlsx::Worksheet* p) { return handles.live.count(p) == 0; }),
                        openedSheetList.end());
  entry.second.clear();
}

}  // namespace

// ---- store lookups ----------------------------------------------------------------------

DocumentList::iterator get_opened_ducument(const std::string& path) {
  for (auto it = documentList.begin(); it != documentList.end(); ++it)
    if (it->first->path() == path) return it;
  return documentList.end();
}

DocumentList::iterator get_opened_ducument(xlsx::Document* doc) {
  // A key that shares no ownership, only the address the store is ordered by; doc is never used.
  return documentList.find(std::shared_ptr<xlsx::Document>(std::shared_ptr<xlsx::Document>(), doc));
}

DocumentList::iterator get_opened_ducument(xlsx::Worksheet* sheet) {
  for (auto it = documentList.begin(); it != documentList.end(); ++it)
    for (const auto& ws : it->second)
      if (ws.get() == sheet) return it;
  return documentList.end();
}

DocumentList::iterator get_ducument(xlsx::Worksheet* sheet) { return get_opened_ducument(sheet); }

xlsx::Worksheet* validatePtr(xlsx::Worksheet* sheet) {
  if (sheet == nullptr) return nullptr;
  return handles.live.count(sheet) != 0 ? sheet : nullptr;
}

// ---- workbooks ---------------------------------------------------------------------------

xlsx::Document* Excel_OpenFile(std::string path) {
  return run_in_frame<xlsx::Document*>(nullptr, [&]() -> xlsx::Document* {
    path = absolute_path(std::move(path));
    if (!exists(path)) fail(qv_error::FileNotFound);
    if (qv_utility::isFileInUse(path)) fail(qv_error::FileInUse);
    auto open = get_opened_ducument(path);
    if (open != documentList.end()) return open->first.get();
    return with_code(qv_error::FileOpenFailed, [&] {
      auto doc = new_document();
      doc->open(qv_utility::utf8_to_multi(path));
      documentList.emplace(doc, std::vector<std::shared_ptr<xlsx::Worksheet>>());
      return doc.get();
    });
  });
}

void Excel_CloseFile(xlsx::Document* doc) {
  run_in_frame([&] {
    if (doc == nullptr) {
      // Worksheet objects go before their workbooks: they refer into them.
      for (auto& entry : documentList) entry.second.clear();
      openedSheetList.clear();
      handles = HandleIndex();
      documentList.clear();
      return;
    }
    auto it = require_open_workbook(doc);
    release_sheets(*it);
    documentList.erase(it);
  });
}

xlsx::Document* Excel_CreateDocument(std::string path, bool isOverwrite) {
  return run_in_frame<xlsx::Document*>(nullptr, [&]() -> xlsx::Document* {
    path = absolute_path(std::move(path));
    if (!isOverwrite) path = qv_utility::numbering_newFileName(path);
    if (exists(path) && qv_utility::isFileInUse(path)) fail(qv_error::FileInUse);
    return with_code(qv_error::Unexpected, [&] {
      auto doc = new_document();
      doc->create(qv_utility::utf8_to_multi(path), isOverwrite);
      documentList.emplace(doc, std::vector<std::shared_ptr<xlsx::Worksheet>>());
      return doc.get();
    });
  });
}

void Excel_SaveDocument(xlsx::Document* doc, std::string newPath) {
  run_in_frame([&] {
    auto it = require_open_workbook(doc);
    if (newPath.empty()) {
      it->first->save();
      return;
    }
    newPath = absolute_path(std::move(newPath));
    if (exists(newPath) && qv_utility::isFileInUse(newPath)) fail(qv_error::FileInUse);
    it->first->saveAs(qv_utility::utf8_to_multi(newPath));
  });
}

// ---- worksheets --------------------------------------------------------------------------

xlsx::Worksheet* Excel_OpenWorksheet(xlsx::Document* doc, std::string name) {
  return run_in_frame<xlsx::Worksheet*>(nullptr, [&]() -> xlsx::Worksheet* {
    auto it = require_open_workbook(doc);
    xlsx::Workbook book = it->first->workbook();
    // A worksheet object of that name is the object of that sheet, which hand_out finds.
    if (!book.hasSheet(name)) fail(qv_error::NoSuchWorksheet);
    return with_code(qv_error::WorksheetOpenFailed, [&] { return hand_out(it, book.worksheet(name)); });
  });
}

xlsx::Worksheet* Excel_OpenWorksheet_ByNumber(xlsx::Document* doc, int number) {
  return run_in_frame<xlsx::Worksheet*>(nullptr, [&]() -> xlsx::Worksheet* {
    auto it = require_open_workbook(doc);
    xlsx::Workbook book = it->first->workbook();
    if (number < 1 || number > book.sheetCount()) fail(qv_error::NoSuchWorksheet);
    return with_code(qv_error::WorksheetOpenFailed,
                     [&] { return hand_out(it, book.worksheet(static_cast<uint16_t>(number))); });
  });
}

xlsx::Worksheet* Excel_AddWorksheet(xlsx::Document* doc, std::string name) {
  const bool added = run_in_frame<bool>(false, [&] {
    auto it = require_open_workbook(doc);
    xlsx::Workbook book = it->first->workbook();
    if (book.hasSheet(name)) fail(qv_error::WorksheetExists);
    // The layer also refuses names real spreadsheet programs reject (code 1).
    book.addWorksheet(name);
    return true;
  });
  if (!added) return nullptr;
  // The result and the code are those of the open.
  return Excel_OpenWorksheet(doc, std::move(name));
}

void Excel_RenameWorksheet(xlsx::Worksheet* sheet, std::string name) {
  run_in_frame([&] {
    auto it = require_workbook_of_worksheet(sheet);
    if (it->first->workbook().hasSheet(name)) fail(qv_error::WorksheetExists);
    sheet->setName(name);
  });
}

void Excel_DeleteWorksheet(xlsx::Worksheet* sheet) {
  run_in_frame([&] {
    auto it = require_workbook_of_worksheet(sheet);
    // The layer refuses to delete the last worksheet; the handle then stays valid.
    it->first->workbook().deleteSheet(sheet->name());
    handles.forget(sheet);
    openedSheetList.erase(std::find(openedSheetList.begin(), openedSheetList.end(), sheet));
    auto& sheets = it->second;
    sheets.erase(std::find_if(sheets.begin(), sheets.end(), [&](const auto& ws) { return ws.get() == sheet; }));
  });
}

// ---- cells -------------------------------------------------------------------------------

namespace {
std::string read_text(const xlsx::Cell& cell) { return cell.value().getValue().getText(); }
}  // namespace

std::string Excel_GetCellValue(xlsx::Worksheet* sheet, std::string address) {
  return run_in_frame<std::string>(std::string(), [&] {
    require_open_worksheet(sheet);
    if (!is_cell_address(address)) fail(qv_error::InvalidCellAddress);
    return with_code(qv_error::CellReadFailed, [&] { return read_text(sheet->cell(address)); });
  });
}

std::string Excel_GetCellValue_ByNumber(xlsx::Worksheet* sheet, int row, int column) {
  return run_in_frame<std::string>(std::string(), [&] {
    require_open_worksheet(sheet);
    check_row_column(row, column);
    return with_code(qv_error::CellReadFailed, [&] {
      return read_text(sheet->cell(static_cast<uint32_t>(row), static_cast<uint16_t>(column)));
    });
  });
}

void Excel_SetCellValue(xlsx::Worksheet* sheet, std::string address, std::string value) {
  run_in_frame([&] {
    require_open_worksheet(sheet);
    if (!is_cell_address(address)) fail(qv_error::InvalidCellAddress);
    with_code(qv_error::CellWriteFailed, [&] { sheet->cell(address).value().setString(value); });
  });
}

void Excel_SetCellValue_ByNumber(xlsx::Worksheet* sheet, int row, int column, std::string value) {
  run_in_frame([&] {
    require_open_worksheet(sheet);
    check_row_column(row, column);
    with_code(qv_error::CellWriteFailed, [&] {
      sheet->cell(static_cast<uint32_t>(row), static_cast<uint16_t>(column)).value().setString(value);
    });
  });
}

}  // namespace qv_api::Excel
