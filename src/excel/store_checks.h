#pragma once
// Checks of the handles scripts pass to the workbook operations, against the store. Each
// fails with 51 (not open) when its handle is not one the store handed out and still holds.
#include "excel/Excel.h"
#include "excel/excel_frame.h"

namespace qv_api::Excel::detail {

// The store entry of an open workbook.
inline DocumentList::iterator require_open_workbook(xlsx::Document* doc) {
  auto it = get_opened_ducument(doc);
  if (it == documentList.end()) fail(qv_error::WorkbookNotOpen);
  return it;
}

// A worksheet handle the store handed out (never dereferenced before the check).
inline xlsx::Worksheet* require_open_worksheet(xlsx::Worksheet* sheet) {
  if (validatePtr(sheet) == nullptr) fail(qv_error::WorkbookNotOpen);
  return sheet;
}

// The store entry of the workbook that holds a handed-out worksheet.
inline DocumentList::iterator require_workbook_of_worksheet(xlsx::Worksheet* sheet) {
  auto it = get_opened_ducument(require_open_worksheet(sheet));
  if (it == documentList.end()) fail(qv_error::WorkbookNotOpen);
  return it;
}

}  // namespace qv_api::Excel::detail
