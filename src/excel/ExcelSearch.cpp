// Worksheet listing, the range grammar and cell search.
#include <optional>
#include <string>
#include <string_view>

#include "core/utility/common.h"
#include "excel/Excel.h"
#include "excel/excel_frame.h"
#include "excel/store_checks.h"

namespace qv_api::Excel {

namespace {

using detail::fail;
using detail::require_open_workbook;
using detail::require_open_worksheet;
using detail::run_in_frame;

using SheetInfoList = std::vector<std::shared_ptr<qv_object::ExcelSheetInfo>>;

const char* const RangeGrammar =
    "^([1-9][0-9]*(:[1-9][0-9]*)?)?,(([1-9][0-9]*(:[1-9][0-9]*)?)|([A-Z]+(:[A-Z]+)?))?$";

bool is_number_text(const std::string& t) {
  if (t.empty() || t[0] < '1' || t[0] > '9') return false;
  for (char ch : t)
    if (ch < '0' || ch > '9') return false;
  return true;
}

bool is_letters_text(const std::string& t) {
  if (t.empty()) return false;
  for (char ch : t)
    if (ch < 'A' || ch > 'Z') return false;
  return true;
}

// Column numbers above 65535 would wrap around to a small column on their way to the
// sheet; they are refused as bad columns.
uint16_t column_or_refuse(unsigned long column) {
  if (column > 65535) fail(qv_error::InvalidCellAddress);
  return static_cast<uint16_t>(column);
}

// A column given as letters or as a decimal number (too large for an int throws, code 1).
unsigned long column_value(const std::string& t) {
  return is_letters_text(t) ? xlsx::CellReference::columnAsNumber(t) : static_cast<unsigned long>(std::stoi(t));
}

// The test every searched text goes through: qv_utility::is_match with the pattern built
// from the caller's text. A literal search (isRegex false) can only match a text that holds
// the caller's text, so texts without it are passed over before the full test.
class TextMatcher {
 public:
  TextMatcher(const std::string& text, bool isRegex)
      : pattern_(isRegex ? text : ".*" + qv_utility::escapeRegex(text) + ".*"),
        literal_(isRegex ? std::string() : text),
        prefilter_(!isRegex && !text.empty()) {
    matches_empty_ = qv_utility::is_match(std::string(), pattern_);  // an invalid pattern throws here
  }

  bool matches(const std::string& text) const {
    if (text.empty()) return matches_empty_;
    if (prefilter_ && std::string_view(text).find(literal_) == std::string_view::npos) return false;
    return qv_utility::is_match(text, pattern_);
  }
  // Whether a never written cell (empty text) can match: only then must the scan look at
  // cells that are not stored.
  bool matches_empty() const { return matches_empty_; }

 private:
  std::string pattern_;
  std::string literal_;
  bool prefilter_;
  bool matches_empty_ = false;
};

std::shared_ptr<qv_object::ExcelSheetInfo> sheet_result(xlsx::Worksheet* sheet, qv_object::ExcelCellMap cells) {
  auto info = std::make_shared<qv_object::ExcelSheetInfo>();
  info->Name->set(sheet->name());
  info->Worksheet->set(sheet);
  info->Cells->set(std::move(cells));
  return info;
}

// The worksheet object of sheet number `number`; a sheet that cannot be opened fails the
// caller with the code of its open.
xlsx::Worksheet* open_or_fail(xlsx::Document* doc, int number) {
  xlsx::Worksheet* sheet = Excel_OpenWorksheet_ByNumber(doc, number);
  if (sheet == nullptr) {
    const int code = Bridge_IF::last_errorCode();
    fail(code != 0 ? code : qv_error::Unexpected);
  }
  return sheet;
}

// Runs the one-sheet search on every sheet of the workbook, in sheet order; the first sheet
// that cannot be opened or searched fails the whole call with its code.
template <typename SearchOne>
std::shared_ptr<SheetInfoList> search_all(xlsx::Document* doc, SearchOne&& search_one) {
  return run_in_frame<std::shared_ptr<SheetInfoList>>(nullptr, [&] {
    auto it = require_open_workbook(doc);
    auto result = std::make_shared<SheetInfoList>();
    const int count = it->first->workbook().sheetCount();
    for (int i = 1; i <= count; ++i) {
      auto found = search_one(open_or_fail(doc, i));
      // Read back from the library's own record, so a failure is seen with or without the
      // companion extension.
      const int code = Bridge_IF::last_errorCode();
      if (code != 0) fail(code);
      if (!found) fail(qv_error::Unexpected);
      if (!found->Cells->value.empty()) result->push_back(std::move(found));
    }
    return result;
  });
}

}  // namespace

std::shared_ptr<xlsx::CellRange> resolve_range(xlsx::Worksheet* sheet, std::string range) {
  const xlsx::CellRange used = sheet->range();  // first, also when a range is given
  if (range.empty()) return std::make_shared<xlsx::CellRange>(used);
  if (!qv_utility::is_match(range, RangeGrammar)) fail(qv_error::InvalidCellAddress);
  const auto parts = qv_utility::split(range, ",");
  const auto rows = qv_utility::split(parts[0], ":");
  const auto cols = qv_utility::split(parts[1], ":");

  uint32_t r1 = used.topLeft().row(), r2 = used.bottomRight().row();
  if (is_number_text(rows[0])) {
    r1 = static_cast<uint32_t>(std::stoi(rows[0]));
    r2 = rows.size() > 1 ? static_cast<uint32_t>(std::stoi(rows[1])) : r1;
  }
  uint16_t c1 = used.topLeft().column(), c2 = used.bottomRight().column();
  if (!cols[0].empty()) {
    c1 = column_or_refuse(column_value(cols[0]));
    c2 = cols.size() > 1 ? column_or_refuse(column_value(cols[1])) : c1;
  }
  return std::make_shared<xlsx::CellRange>(sheet->range(xlsx::CellReference(r1, c1), xlsx::CellReference(r2, c2)));
}

std::shared_ptr<qv_object::ExcelSheetInfo> Excel_SearchCellsInWorksheet(xlsx::Worksheet* sheet, std::string searchStr,
                                                                        std::string range, bool isRegex) {
  return run_in_frame<std::shared_ptr<qv_object::ExcelSheetInfo>>(nullptr, [&] {
    require_open_worksheet(sheet);
    const auto area = resolve_range(sheet, std::move(range));
    const TextMatcher matcher(searchStr, isRegex);
    qv_object::ExcelCellMap cells;
    // A pattern that cannot match an empty text can only match stored cells: the scan then
    // costs what the sheet stores, whatever the size of the range.
    area->forEachText(!matcher.matches_empty(), [&](uint32_t row, uint16_t column, const std::string& text) {
      if (!matcher.matches(text)) return;
      cells[std::to_string(row)][xlsx::CellReference::columnAsString(column)] = text;
    });
    return sheet_result(sheet, std::move(cells));
  });
}

std::shared_ptr<qv_object::ExcelSheetInfo> Excel_SearchRowsInWorksheet(xlsx::Worksheet* sheet, std::string searchStr,
                                                                       std::string targetColumn, std::string range,
                                                                       bool isRegex) {
  return run_in_frame<std::shared_ptr<qv_object::ExcelSheetInfo>>(nullptr, [&] {
    require_open_worksheet(sheet);
    if (!is_number_text(targetColumn) && !is_letters_text(targetColumn)) fail(qv_error::InvalidCellAddress);
    const auto area = resolve_range(sheet, std::move(range));
    const uint16_t target = column_or_refuse(column_value(targetColumn));
    const TextMatcher matcher(searchStr, isRegex);
    const uint32_t r1 = area->topLeft().row(), r2 = area->bottomRight().row();
    const uint16_t c1 = area->topLeft().column(), c2 = area->bottomRight().column();

    qv_object::ExcelCellMap cells;
    const xlsx::CellRange column =
        sheet->range(xlsx::CellReference(r1, target), xlsx::CellReference(r2, target));
    column.forEachText(!matcher.matches_empty(), [&](uint32_t r, uint16_t, const std::string& text) {
      if (!matcher.matches(text)) return;
      auto& row = cells[std::to_string(r)];
      sheet->range(xlsx::CellReference(r, c1), xlsx::CellReference(r, c2))
          .forEachText(false, [&](uint32_t, uint16_t c, const std::string& cellText) {
            row[xlsx::CellReference::columnAsString(c)] = cellText;
          });
    });
    return sheet_result(sheet, std::move(cells));
  });
}

std::shared_ptr<std::vector<qv_object::ExcelSheetInfo>> Excel_GetWorksheetList(xlsx::Document* doc, std::string searchStr,
                                                                                bool isRegex,
                                                                                std::vector<std::string> exclusionList) {
  using Result = std::shared_ptr<std::vector<qv_object::ExcelSheetInfo>>;
  return run_in_frame<Result>(nullptr, [&] {
    auto it = require_open_workbook(doc);
    // Patterns are built when first needed: an invalid one fails where it is first tested.
    std::optional<TextMatcher> names;
    std::vector<TextMatcher> exclusions;
    exclusions.reserve(exclusionList.size());
    auto result = std::make_shared<std::vector<qv_object::ExcelSheetInfo>>();
    const int count = it->first->workbook().sheetCount();
    for (int i = 1; i <= count; ++i) {
      xlsx::Worksheet* sheet = open_or_fail(doc, i);
      const std::string& name = sheet->name();
      if (!names) names.emplace((isRegex && searchStr.empty()) ? std::string(".*") : searchStr, isRegex);
      if (!names->matches(name)) continue;
      bool excluded = false;
      for (size_t e = 0; e < exclusionList.size() && !excluded; ++e) {
        if (exclusions.size() <= e) exclusions.emplace_back(exclusionList[e], isRegex);
        excluded = exclusions[e].matches(name);
      }
      if (excluded) continue;
      qv_object::ExcelSheetInfo info;
      info.Worksheet->set(sheet);
      info.Name->set(name);
      result->push_back(std::move(info));
    }
    return result;
  });
}

std::shared_ptr<std::vector<std::shared_ptr<qv_object::ExcelSheetInfo>>> Excel_SearchCellsInAllWorksheets(
    xlsx::Document* doc, std::string searchStr, std::string range, bool isRegex) {
  return search_all(doc, [&](xlsx::Worksheet* sheet) {
    return Excel_SearchCellsInWorksheet(sheet, searchStr, range, isRegex);
  });
}

std::shared_ptr<std::vector<std::shared_ptr<qv_object::ExcelSheetInfo>>> Excel_SearchRowsInAllWorksheets(
    xlsx::Document* doc, std::string searchStr, std::string targetColumn, std::string range, bool isRegex) {
  return search_all(doc, [&](xlsx::Worksheet* sheet) {
    return Excel_SearchRowsInWorksheet(sheet, searchStr, targetColumn, range, isRegex);
  });
}

}  // namespace qv_api::Excel
