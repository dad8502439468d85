// Text of cells and sheet names as SpreadsheetML stores them.
#include <cstdio>
#include <cstring>

#include "sdk/xlsx/CellReference.h"
#include "sdk/xlsx/detail.h"

namespace xlsx::detail {

// With prefix "x:", row becomes "x:row" and sheetData "x:sheetData"; with an empty prefix every
// field holds the bare local name.
void Names::init(const std::string& p) {
  prefix = p;
  row = p + "row";
  c = p + "c";
  v = p + "v";
  is = p + "is";
  t = p + "t";
  r = p + "r";
  f = p + "f";
  rPh = p + "rPh";
  sheetData = p + "sheetData";
  dimension = p + "dimension";
}

// The prefix keeps its colon and stops at the first one: "x:worksheet" gives "x:", while a name
// without a colon gives the empty string.
std::string prefixOf(const char* qualifiedName) {
  const char* colon = std::strchr(qualifiedName, ':');
  return colon ? std::string(qualifiedName, static_cast<size_t>(colon - qualifiedName) + 1) : std::string();
}

// The result points into the caller's buffer, so it lives only as long as qualifiedName does.
const char* localName(const char* qualifiedName) {
  const char* colon = std::strchr(qualifiedName, ':');
  return colon ? colon + 1 : qualifiedName;
}

namespace {

int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Value of "_xHHHH_" at s (n bytes available), or -1.
long escapeAt(const char* s, size_t n) {
  // Exactly four hex digits between "_x" and "_" are accepted, in either case; "_x0041_" gives
  // 0x41, while "_x41_" or fewer than seven bytes give -1.
  if (n < 7 || s[0] != '_' || s[1] != 'x' || s[6] != '_') return -1;
  long v = 0;
  for (int i = 2; i < 6; ++i) {
    const int h = hexValue(s[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// One to four bytes depending on the range; for example 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the valid UTF-8 sequence at s, or 0; cp receives its code point.
size_t utf8Sequence(const unsigned char* s, size_t n, unsigned long& cp) {
  // Overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), surrogates, values
  // above 0x10FFFF, bad continuation bytes and sequences cut off by n all give 0.
  const unsigned char b = s[0];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  size_t len;
  unsigned long min;
  if ((b & 0xE0) == 0xC0) {
    len = 2, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

void appendDecoded(std::string& out, const char* s, size_t n) {
  const char* end = s + n;
  while (s < end) {
    // memchr skips straight to the next underscore; everything before it is copied unchanged.
    const char* u = static_cast<const char*>(std::memchr(s, '_', static_cast<size_t>(end - s)));
    if (u == nullptr) {
      out.append(s, static_cast<size_t>(end - s));
      return;
    }
    out.append(s, static_cast<size_t>(u - s));
    long v = escapeAt(u, static_cast<size_t>(end - u));
    if (v < 0) {
      // An underscore that does not start an escape is emitted alone, and scanning resumes one
      // byte later; so "__x0041_" gives "_A".
      out.push_back('_');
      s = u + 1;
      continue;
    }
    if (v >= 0xD800 && v <= 0xDBFF) {
      // A character beyond the basic plane arrives as two escaped UTF-16 halves.
      const long low = escapeAt(u + 7, static_cast<size_t>(end - u - 7));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((static_cast<unsigned long>(v) - 0xD800) << 10) +
                            (static_cast<unsigned long>(low) - 0xDC00));
        s = u + 14;
        continue;
      }
    }
    // A low half, or a high half without a valid low half after it, is copied as its seven raw
    // characters.
    if (v >= 0xD800 && v <= 0xDFFF) {  // a lone half stays as written
      out.append(u, 7);
    } else {
      appendUtf8(out, static_cast<unsigned long>(v));
    }
    s = u + 7;
  }
}

void appendElementText(std::string& out, pugi::xml_node t) {
  // Only direct text and CDATA children are read; element children are not descended into.
  for (pugi::xml_node ch = t.first_child(); ch; ch = ch.next_sibling()) {
    const auto type = ch.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) {
      const char* v = ch.value();
      appendDecoded(out, v, std::strlen(v));
    }
  }
}

std::string encodeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  char buf[8];
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      // Tab and line feed stay literal; a carriage return and the other C0 controls become
      // escapes, so "\r" is written as "_x000D_".
      const bool control = (b < 0x20 && b != '\t' && b != '\n') || b == '\r';
      if (control) {
        std::snprintf(buf, sizeof buf, "_x%04X_", b);
        out.append(buf, 7);
      } else if (b == '_' && escapeAt(text.data() + i, n - i) >= 0) {
        out.append("_x005F_");  // a literal "_xHHHH_" must read back as written
      } else {
        out.push_back(static_cast<char>(b));
      }
      ++i;
      continue;
    }
    unsigned long cp = 0;
    const size_t len = utf8Sequence(s + i, n - i, cp);
    // Bytes of 0x80 and above must form a valid sequence, so malformed text is refused rather than
    // written.
    if (len == 0) throw Error("text is not valid UTF-8");
    if (cp == 0xFFFE || cp == 0xFFFF) {
      // buf holds the seven characters plus the terminator that snprintf adds.
      std::snprintf(buf, sizeof buf, "_x%04lX_", cp);
      out.append(buf, 7);
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

bool needsPreserve(const std::string& encoded) {
  if (encoded.empty()) return false;
  auto ws = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; };
  // " a" and "a  b" need it, "a b" does not; empty text never does.
  return ws(encoded.front()) || ws(encoded.back()) || encoded.find_first_of("\t\n") != std::string::npos ||
         encoded.find("  ") != std::string::npos;
}

namespace {
// Only a to z are folded; bytes of multi-byte UTF-8 pass unchanged, so "É" and "é" compare as
// different.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

// The hash folds case the same way as sameIgnoringAsciiCase, so names that SheetNameEqual calls
// equal always hash alike, as unordered containers require.
size_t SheetNameHash::operator()(std::string_view name) const {
  size_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211ull;
  return h;
}

void checkSheetName(const DocumentData& doc, const std::string& name, const SheetEntry* skip) {
  if (name.empty()) throw Error("empty sheet name");
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  size_t units = 0;  // spreadsheet programs count UTF-16 units
  // The checks run in order: empty, then each character, then length, then clashes with other
  // sheets.
  for (size_t i = 0; i < name.size();) {
    unsigned long cp = 0;
    const size_t len = utf8Sequence(s + i, name.size() - i, cp);
    if (len == 0) throw Error("sheet name is not valid UTF-8");
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFE || cp == 0xFFFF) throw Error("control character in sheet name");
    // strchr converts its argument to char, so the cp < 0x80 test keeps a code point such as 0x15B
    // from matching '['. Code point 0, which strchr would match as the terminator, was already
    // refused on the line above.
    if (std::strchr("[]:*?/\\", static_cast<int>(cp)) != nullptr && cp < 0x80)
      throw Error("sheet name holds a character that is not allowed: " + name);
    // A character beyond the basic plane counts as two units, so 16 such characters (32 units)
    // exceed the limit.
    units += cp >= 0x10000 ? 2 : 1;
    i += len;
  }
  if (units > 31) throw Error("sheet name longer than 31 characters: " + name);
  for (const auto& e : doc.sheets) {
    // Skipping the sheet itself lets a rename change only the case of its own name.
    if (e.get() != skip && sameIgnoringAsciiCase(e->name, name)) throw Error("sheet name in use: " + name);
  }
}

}  // namespace xlsx::detail
