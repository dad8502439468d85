/*
 * Converts between cell addresses such as "B7" and row and column numbers. The column letters are
 * read as a base-26 number with no zero digit (A=1 … Z=26, AA=27), and the row as a decimal number
 * with no leading zero. Both parse and columnAsNumber build their numbers through appendDigit,
 * which saturates instead of wrapping, so over-long text yields a number that the constructors'
 * range checks refuse.
 */
#include "sdk/xlsx/CellReference.h"

namespace xlsx {

namespace {
// The saturation value is 2^31, above both sheet limits, so a capped number always fails the range
// checks in the constructors.
constexpr uint32_t Cap = 0x80000000u;

// value * base + digit, held at Cap once it gets there. The check comes before the
// multiplication: a product past 32 bits would wrap to a small number, that is to another
// cell of the sheet.
uint32_t appendDigit(uint32_t value, uint32_t base, uint32_t digit) {
  // Example in base 10: with value 214748364 and digit 8, (2147483648 - 8) / 10 = 214748364, so
  // the cap is returned instead of 2147483648.
  if (value >= (Cap - digit) / base) return Cap;
  return value * base + digit;
}
}  // namespace

bool CellReference::parse(const char* text, size_t length, uint32_t& row, uint32_t& column) {
  size_t i = 0;
  uint32_t col = 0;
  while (i < length && text[i] >= 'A' && text[i] <= 'Z') {
    col = appendDigit(col, 26, static_cast<uint32_t>(text[i] - 'A' + 1));
    ++i;
  }
  // No letters at all, or letters with nothing after them ("AB"), is no address.
  if (i == 0 || i == length) return false;
  uint32_t r = 0;
  // A leading zero ("A01") and row 0 are both refused here, so a parsed row is at least 1.
  if (text[i] < '1' || text[i] > '9') return false;
  for (; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    r = appendDigit(r, 10, static_cast<uint32_t>(text[i] - '0'));
  }
  row = r;
  column = col;
  return true;
}

CellReference::CellReference(const std::string& address) {
  uint32_t r = 0, c = 0;
  if (!parse(address.data(), address.size(), r, c)) throw Error("not a cell address: " + address);
  // The column is compared while still 32 bits wide, before the cast: "XFE" is 16385 and must be
  // refused rather than narrowed.
  if (r > MaxRows || c > MaxColumns) throw Error("cell address outside the sheet: " + address);
  row_ = r;
  column_ = static_cast<uint16_t>(c);
}

CellReference::CellReference(uint32_t row, uint16_t column) {
  if (row == 0 || row > MaxRows || column == 0 || column > MaxColumns)
    throw Error("cell outside the sheet");
  row_ = row;
  column_ = column;
}

std::string CellReference::address() const { return columnAsString(column_) + std::to_string(row_); }

std::string CellReference::columnAsString(uint32_t column) {
  char buf[8];
  int n = 0;
  while (column > 0 && n < 8) {
    // Subtracting 1 before both the remainder and the division is what lets 26 be the single
    // letter Z: 26 gives d=25 ('Z') and leaves 0, while 27 gives 'A' and leaves 1, which gives
    // another 'A'.
    const uint32_t d = (column - 1) % 26;
    buf[n++] = static_cast<char>('A' + d);
    column = (column - 1) / 26;
  }
  // The letters were collected least significant first, so they are copied out in reverse: 28
  // collects "BA" and returns "AB".
  std::string out;
  out.reserve(static_cast<size_t>(n));
  while (n > 0) out.push_back(buf[--n]);
  return out;
}

uint32_t CellReference::columnAsNumber(const std::string& letters) {
  if (letters.empty()) throw Error("empty column");
  uint32_t col = 0;
  for (char ch : letters) {
    if (ch < 'A' || ch > 'Z') throw Error("not a column: " + letters);
    col = appendDigit(col, 26, static_cast<uint32_t>(ch - 'A' + 1));
  }
  return col;
}

}  // namespace xlsx
