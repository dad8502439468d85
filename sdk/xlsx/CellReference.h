#pragma once
// Cell addresses ("B7"), row and column numbers and the sheet limits of the .xlsx format.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace xlsx {

// Every failure of the layer (bad address, unreadable file, refused sheet name, ...).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr uint32_t MaxRows = 1048576;
constexpr uint16_t MaxColumns = 16384;

class CellReference {
 public:
  CellReference() = default;  // A1
  // "B7": upper-case column letters and a row number; throws Error when the text is no
  // address or lies outside the sheet limits.
  explicit CellReference(const std::string& address);
  // Throws Error when row or column is 0 or beyond the sheet limits.
  CellReference(uint32_t row, uint16_t column);

  uint32_t row() const { return row_; }
  uint16_t column() const { return column_; }
  std::string address() const;

  // 1 -> "A", 27 -> "AA". Column 0 gives the empty text.
  static std::string columnAsString(uint32_t column);
  // "A" -> 1, "AA" -> 27. Letters only (upper case); throws Error otherwise. Values beyond
  // 16 bits are returned as they are (capped at 2^31) so callers can refuse them.
  static uint32_t columnAsNumber(const std::string& letters);

  // Parses "B7" without throwing; false when it is no address. The numbers may lie
  // beyond the sheet limits (they are capped, not wrapped).
  static bool parse(const char* text, size_t length, uint32_t& row, uint32_t& column);

 private:
  uint32_t row_ = 1;
  uint16_t column_ = 1;
};

}  // namespace xlsx
