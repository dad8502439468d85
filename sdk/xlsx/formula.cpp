// Formula text as a formula copied to another cell sees it: its relative references move.
#include <cctype>
#include <string>

#include "sdk/xlsx/CellReference.h"
#include "sdk/xlsx/detail.h"

namespace xlsx::detail {

namespace {

bool isWordChar(char ch) {
  const auto u = static_cast<unsigned char>(ch);
  return std::isalnum(u) || ch == '_' || ch == '.' || ch == '$' || ch == '\\' || u >= 0x80;
}

bool allLetters(const std::string& s, size_t from, size_t to) {
  if (from >= to || to - from > 3) return false;
  for (size_t i = from; i < to; ++i)
    if (!std::isalpha(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool allDigits(const std::string& s, size_t from, size_t to) {
  if (from >= to || to - from > 7) return false;
  for (size_t i = from; i < to; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

long columnOf(const std::string& s, size_t from, size_t to) {
  long col = 0;
  for (size_t i = from; i < to; ++i) col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
  return col;
}

long rowOf(const std::string& s, size_t from, size_t to) { return std::stol(s.substr(from, to - from)); }

// One word of a formula: a cell reference, or (beside a colon) a whole column or row, moves
// unless anchored with "$"; anything else stays. False when a reference leaves the sheet.
bool shiftWord(const std::string& w, long dr, long dc, bool besideColon, std::string& out) {
  size_t i = 0;
  const bool colAbs = i < w.size() && w[i] == '$';
  if (colAbs) ++i;
  size_t letters = i;
  while (letters < w.size() && std::isalpha(static_cast<unsigned char>(w[letters]))) ++letters;
  const bool hasColumn = allLetters(w, i, letters);
  size_t digitsFrom = hasColumn ? letters : i;
  const bool rowAbs = digitsFrom < w.size() && w[digitsFrom] == '$';
  if (rowAbs) ++digitsFrom;
  const bool hasRow = allDigits(w, digitsFrom, w.size());

  long col = 0, row = 0;
  if (hasColumn && hasRow) {  // A1, $A1, A$1, $A$1
    col = columnOf(w, i, letters);
    row = rowOf(w, digitsFrom, w.size());
    if (col > MaxColumns || row < 1 || row > static_cast<long>(MaxRows)) return out += w, true;
  } else if (besideColon && hasColumn && digitsFrom == w.size() && !rowAbs) {  // A of A:C
    col = columnOf(w, i, letters);
    if (col > MaxColumns) return out += w, true;
  } else if (besideColon && !hasColumn && !colAbs && hasRow) {  // 1 of 1:3
    row = rowOf(w, digitsFrom, w.size());
    if (row < 1 || row > static_cast<long>(MaxRows)) return out += w, true;
  } else if (besideColon && !hasColumn && colAbs && allDigits(w, 1, w.size())) {  // $1 of $1:$3
    return out += w, true;
  } else {
    out += w;
    return true;
  }
  if (col != 0 && !colAbs) col += dc;
  if (row != 0 && !rowAbs) row += dr;
  if ((col != 0 && (col < 1 || col > MaxColumns)) || (row != 0 && (row < 1 || row > static_cast<long>(MaxRows))))
    return false;
  if (col != 0) {
    if (colAbs) out += '$';
    out += CellReference::columnAsString(static_cast<uint32_t>(col));
  }
  if (row != 0) {
    if (rowAbs || (col == 0 && w[0] == '$')) out += '$';
    out += std::to_string(row);
  }
  return true;
}

// Copies a quoted or bracketed stretch (strings, quoted sheet names, structured and
// external references) unchanged; returns the position after it.
size_t skipQuoted(const std::string& f, size_t i, std::string& out) {
  const char open = f[i];
  const char close = open == '[' ? ']' : open;
  size_t j = i + 1;
  int depth = 1;
  while (j < f.size() && depth > 0) {
    if (open == '[') {
      if (f[j] == '[') ++depth;
      if (f[j] == ']') --depth;
      ++j;
      continue;
    }
    if (f[j] == close) {
      if (j + 1 < f.size() && f[j + 1] == close) {  // doubled: an escaped quote
        j += 2;
        continue;
      }
      depth = 0;
    }
    ++j;
  }
  out.append(f, i, j - i);
  return j;
}

}  // namespace

std::string shiftFormula(const std::string& formula, long dr, long dc) {
  std::string out;
  out.reserve(formula.size() + 8);
  for (size_t i = 0; i < formula.size();) {
    const char ch = formula[i];
    if (ch == '"' || ch == '\'' || ch == '[') {
      i = skipQuoted(formula, i, out);
      continue;
    }
    if (!isWordChar(ch)) {
      out.push_back(ch);
      ++i;
      continue;
    }
    size_t j = i;
    while (j < formula.size() && isWordChar(formula[j])) ++j;
    const std::string word = formula.substr(i, j - i);
    const char next = j < formula.size() ? formula[j] : '\0';
    const char prev = i > 0 ? formula[i - 1] : '\0';
    if (next == '(' || next == '!' || prev == '#') {  // a function, a sheet name, an error value
      out += word;
    } else if (!shiftWord(word, dr, dc, next == ':' || prev == ':', out)) {
      out += "#REF!";
    }
    i = j;
  }
  return out;
}

}  // namespace xlsx::detail
