#pragma once
// Worksheets, their cells and rectangular cell ranges.
#include <cstdint>
#include <functional>
#include <string>

#include <pugixml.hpp>

#include "sdk/xlsx/CellReference.h"

namespace xlsx {

namespace detail {
struct SheetEntry;
struct SheetData;
}  // namespace detail

enum class ValueType { Empty, Boolean, Integer, Float, String, Error };

// A cell's value as read, detached from the workbook.
class CellValue {
 public:
  ValueType type() const { return type_; }
  // The text of a text cell, or the empty text of an empty cell; throws Error for a
  // number, a boolean or an error value.
  std::string getText() const;

  bool boolean() const { return boolean_; }
  int64_t integer() const { return integer_; }
  double number() const { return number_; }
  // Text of a text or error value.
  const std::string& rawText() const { return text_; }

 private:
  friend class CellValueProxy;
  ValueType type_ = ValueType::Empty;
  bool boolean_ = false;
  int64_t integer_ = 0;
  double number_ = 0.0;
  std::string text_;
};

class Cell;

// Reads and writes the value of one cell in place.
class CellValueProxy {
 public:
  CellValue getValue() const;
  // Any value as text: a text unchanged, an integer in decimal, a floating-point number
  // with six digits after the point, a boolean as "true"/"false", an error as its text,
  // an empty or never written cell as the empty text.
  std::string getString() const;
  // The same into a caller's buffer, which is reused (no allocation once it is large enough).
  void getString(std::string& out) const;
  // Makes the cell a text cell (written as an inline string); the cell keeps its style.
  // Throws Error for text that is not valid UTF-8.
  void setString(const std::string& text);
  // Makes the cell a number cell.
  void setNumber(double value);

 private:
  friend class Cell;
  explicit CellValueProxy(const Cell* cell) : cell_(cell) {}
  const Cell* cell_;
};

class Cell {
 public:
  uint32_t row() const { return row_; }
  uint16_t column() const { return column_; }
  CellReference reference() const { return CellReference(row_, column_); }
  // Whether the cell is stored in the sheet (reading never stores one).
  bool exists() const;
  CellValueProxy value() const { return CellValueProxy(this); }

 private:
  friend class CellValueProxy;
  friend class Worksheet;
  friend class CellRange;
  Cell(detail::SheetData* sheet, uint32_t row, uint16_t column, pugi::xml_node node)
      : sheet_(sheet), row_(row), column_(column), node_(node) {}
  detail::SheetData* sheet_;
  uint32_t row_;
  uint16_t column_;
  mutable pugi::xml_node node_;  // null until the cell is found or stored
};

// A rectangle of cells of one worksheet. Reading through a range never creates cells.
class CellRange {
 public:
  const CellReference& topLeft() const { return first_; }
  const CellReference& bottomRight() const { return last_; }
  uint32_t numRows() const { return last_.row() - first_.row() + 1; }
  uint16_t numColumns() const { return static_cast<uint16_t>(last_.column() - first_.column() + 1); }

  // Visits cells row by row, left to right. With storedOnly only the cells stored in the
  // sheet are visited (the cost follows what is stored, not the size of the range);
  // otherwise every position of the range, stored or not.
  void forEachCell(bool storedOnly, const std::function<void(const Cell&)>& visit) const;
  // The same, handing over each cell's value as text (as CellValueProxy::getString gives it;
  // empty for cells that are not stored). Throws Error for a value that cannot be read.
  void forEachText(bool storedOnly, const std::function<void(uint32_t row, uint16_t column, const std::string& text)>&
                                        visit) const;

 private:
  template <typename F>
  void forEachSlot(bool storedOnly, F&& visit) const;
  friend class Worksheet;
  CellRange(detail::SheetData* sheet, const CellReference& first, const CellReference& last)
      : sheet_(sheet), first_(first), last_(last) {}
  detail::SheetData* sheet_;
  CellReference first_;
  CellReference last_;
};

// A light handle to one worksheet of an open document; copies refer to the same sheet.
// Valid while the sheet exists and its document is open.
class Worksheet {
 public:
  Worksheet() = default;

  Cell cell(const std::string& address) const;
  Cell cell(uint32_t row, uint16_t column) const;
  Cell cell(const CellReference& ref) const;

  // The used range: A1 to the last row and the last column that hold cells. Throws Error
  // for a sheet without cells.
  CellRange range() const;
  // Throws Error when first lies after last in rows or columns.
  CellRange range(const CellReference& first, const CellReference& last) const;

  uint32_t rowCount() const;
  uint16_t columnCount() const;

  const std::string& name() const;
  // Throws Error for a name spreadsheet programs refuse (empty, over 31 characters,
  // one of [ ] : * ? / \ or a control character, or the name of another sheet ignoring case).
  void setName(const std::string& name);

  bool valid() const { return entry_ != nullptr; }

  // Handles of one sheet are equal, whatever its name; Hash keys them in unordered containers.
  // Neither looks into the sheet, so both work on a handle whose sheet is gone.
  friend bool operator==(const Worksheet& a, const Worksheet& b) { return a.entry_ == b.entry_; }
  struct Hash {
    size_t operator()(const Worksheet& sheet) const { return std::hash<const void*>()(sheet.entry_); }
  };

 private:
  friend class Workbook;
  explicit Worksheet(detail::SheetEntry* entry) : entry_(entry) {}
  detail::SheetData& data() const;
  detail::SheetEntry* entry_ = nullptr;
};

}  // namespace xlsx
