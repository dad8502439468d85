/*
 * Builds an index over a worksheet's parsed XML tree, reads and writes cell values through it, and
 * walks rectangular ranges of it. SheetData::index maps each row number to a record holding its
 * row element and a vector of cell slots sorted by column; each slot keeps its cell element and,
 * when it could be read, the cell's text. Reads find a slot by binary search and use the cached
 * text or decode the element by its stored type. Writes go through findOrCreate, which calls touch
 * and inserts row and cell elements in order, so the tree and the index stay in step. index must
 * run before any lookup, and every change keeps each row's slots sorted, because the lookups
 * depend on that order.
 */
#include "sdk/xlsx/Worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "sdk/xlsx/detail.h"

namespace xlsx {

using detail::SheetData;

// ---- sheet index -------------------------------------------------------------------

namespace detail {

namespace {
// True only for a non-empty string that is wholly a decimal number fitting uint32_t: "" fails,
// "12a" fails on the trailing character, "-1" fails because from_chars takes no sign for unsigned
// types, and a value above 4294967295 fails as out of range.
bool parseUnsigned(const char* s, uint32_t& out) {
  const size_t n = std::strlen(s);
  if (n == 0) return false;
  auto res = std::from_chars(s, s + n, out);
  return res.ec == std::errc() && res.ptr == s + n;
}

// Compares the full name, prefix included; the names in n carry the root element's prefix.
bool isElement(pugi::xml_node n, const std::string& name) {
  return n.type() == pugi::node_element && std::strcmp(n.name(), name.c_str()) == 0;
}
}  // namespace

void SheetData::index() {
  pugi::xml_node root = xml.document_element();
  // The names of the sheet's elements are built with the same namespace prefix as the root
  // element.
  n.init(prefixOf(root.name()));
  sheetData = root.child(n.sheetData.c_str());
  if (!sheetData) {
    // Schema order puts sheetData after these; a sheet without it is rare but readable.
    pugi::xml_node after;
    for (pugi::xml_node ch = root.first_child(); ch; ch = ch.next_sibling()) {
      const char* ln = localName(ch.name());
      if (!std::strcmp(ln, "sheetPr") || !std::strcmp(ln, "dimension") || !std::strcmp(ln, "sheetViews") ||
          !std::strcmp(ln, "sheetFormatPr") || !std::strcmp(ln, "cols"))
        after = ch;
    }
    // The new element goes after the last of those elements that is present, or first when none
    // is.
    sheetData = after ? root.insert_child_after(n.sheetData.c_str(), after) : root.prepend_child(n.sheetData.c_str());
  }
  rows.clear();
  maxColumn = 0;
  uint32_t lastRow = 0;
  for (pugi::xml_node row = sheetData.first_child(); row; row = row.next_sibling()) {
    if (!isElement(row, n.row)) continue;
    uint32_t r = 0;
    // A row without a usable number follows the one before it: rows numbered 3, none, none index
    // as 3, 4, 5. lastRow also advances past rows that are skipped below.
    if (!parseUnsigned(row.attribute("r").value(), r)) r = lastRow + 1;
    lastRow = r;
    if (r == 0 || r > MaxRows) continue;
    // Several row elements with one number share a single record; the first of them stays its
    // node.
    auto [it, fresh] = rows.try_emplace(r);
    if (fresh) it->second.node = row;
    auto& cells = it->second.cells;
    uint32_t lastCol = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (!isElement(c, n.c)) continue;
      uint32_t cr = 0, cc = 0;
      const char* ref = c.attribute("r").value();
      // A cell whose reference does not parse takes the next column after the previous cell; only
      // the column of a parsed reference is used.
      if (!CellReference::parse(ref, std::strlen(ref), cr, cc)) cc = lastCol + 1;
      lastCol = cc;
      if (cc == 0 || cc > MaxColumns) continue;
      CellSlot& slot = cells.emplace_back();
      slot.column = static_cast<uint16_t>(cc);
      slot.node = c;
      // Caches the cell's text now, so later text reads need no tree access.
      refreshText(slot);
    }
  }
  // Rows are sorted only when out of order or holding repeated columns: columns 3, 1 sort to 1, 3,
  // and 1, 3, 3 keep the first 3. Only the index drops a repeat; its element stays in the tree.
  for (auto& [r, rec] : rows) {
    auto& cells = rec.cells;
    const auto notBefore = [](const CellSlot& a, const CellSlot& b) { return a.column >= b.column; };
    if (std::adjacent_find(cells.begin(), cells.end(), notBefore) != cells.end()) {
      // Stable, so that of the cells at one column the first met stays first and is kept.
      std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
      cells.erase(std::unique(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.column == b.column; }),
                  cells.end());
    }
    // The back slot has the row's highest column, so maxColumn ends as the highest column of any
    // row.
    if (!cells.empty()) maxColumn = std::max(maxColumn, cells.back().column);
  }
}

namespace {
// Comparator for lower_bound over a row's slots, which are sorted by column.
bool slotBefore(const CellSlot& slot, uint16_t column) { return slot.column < column; }
}  // namespace

// Binary search within the row; it relies on the ascending order that index and findOrCreate keep.
const CellSlot* SheetData::findSlot(uint32_t row, uint16_t column) const {
  auto it = rows.find(row);
  if (it == rows.end()) return nullptr;
  const auto& cells = it->second.cells;
  auto pos = std::lower_bound(cells.begin(), cells.end(), column, slotBefore);
  if (pos == cells.end() || pos->column != column) return nullptr;
  return &*pos;
}

pugi::xml_node SheetData::find(uint32_t row, uint16_t column) const {
  const CellSlot* slot = findSlot(row, column);
  return slot ? slot->node : pugi::xml_node();
}

// Only the first change acts: the part's stored bytes are dropped, so from then on the package
// gets this sheet from the tree.
void SheetData::touch() {
  if (!modified) {
    modified = true;
    doc->parts.erase(part);  // the tree is the sheet's content from now on
  }
}

// A new row element goes before the element of the next higher row, or at the end, so row elements
// stay in ascending order.
CellSlot& SheetData::findOrCreate(uint32_t row, uint16_t column) {
  touch();
  auto it = rows.lower_bound(row);
  if (it == rows.end() || it->first != row) {
    pugi::xml_node node = it == rows.end() ? sheetData.append_child(n.row.c_str())
                                           : sheetData.insert_child_before(n.row.c_str(), it->second.node);
    node.append_attribute("r").set_value(row);
    it = rows.emplace_hint(it, row, RowRecord{node, {}});
  }
  auto& rec = it->second;
  auto& cells = rec.cells;
  auto pos = std::lower_bound(cells.begin(), cells.end(), column, slotBefore);
  // An existing cell is returned as it is; the caller clears it.
  if (pos != cells.end() && pos->column == column) return *pos;
  // Beside its neighbour: a row written in several <row> elements keeps its cells where they are.
  pugi::xml_node c;
  // A new cell goes before the next higher column, else after the last cell, else into the empty
  // row. Both neighbour cases use the neighbour's own parent.
  if (pos != cells.end()) {
    c = pos->node.parent().insert_child_before(n.c.c_str(), pos->node);
  } else if (!cells.empty()) {
    c = cells.back().node.parent().insert_child_after(n.c.c_str(), cells.back().node);
  } else {
    c = rec.node.append_child(n.c.c_str());
  }
  // A row's span hint may no longer cover its cells.
  c.parent().remove_attribute("spans");
  // The reference is written backwards from the end of the buffer, row digits first and then the
  // column letters. For row 12, column 28: "12", then (27 % 26) gives 'B', the column becomes 27 /
  // 26 = 1, which gives 'A', and the result is "AB12". The longest reference has 10 digits and 4
  // letters plus the terminator.
  char ref[16];
  char* end = ref + sizeof ref;
  char* p = end;
  *--p = 0;
  for (uint32_t r = row; r > 0; r /= 10) *--p = static_cast<char>('0' + r % 10);
  for (uint32_t col = column; col > 0; col = (col - 1) / 26) *--p = static_cast<char>('A' + (col - 1) % 26);
  c.append_attribute("r").set_value(p);
  CellSlot slot;
  slot.column = column;
  slot.node = c;
  slot.textKnown = true;  // a new cell is empty
  // Inserting into the vector keeps the row sorted. It can move the other slots of the row, so a
  // reference to a slot holds only until the next cell is inserted in the same row.
  pos = cells.insert(pos, std::move(slot));
  if (column > maxColumn) maxColumn = column;
  return *pos;
}

}  // namespace detail

// ---- values --------------------------------------------------------------------------

std::string CellValue::getText() const {
  // An Empty value yields its text, which readValue clears.
  if (type_ == ValueType::String || type_ == ValueType::Empty) return text_;
  throw Error("cell does not hold text");
}

namespace {

// A found node is cached in the cell; a missing one is not, so each later call searches again.
pugi::xml_node nodeOf(detail::SheetData* sheet, pugi::xml_node& cache, uint32_t r, uint16_t c) {
  if (!cache) cache = sheet->find(r, c);
  return cache;
}

// Element names are short; an inline comparison keeps cell reads (the inner loop of every
// search) free of library calls.
inline bool sameName(const char* a, const std::string& b) {
  // The names are equal only when both end on the same step.
  const char* p = b.c_str();
  while (*a && *a == *p) ++a, ++p;
  return *a == *p;
}

// First element child with this exact name, or a null node.
pugi::xml_node childNamed(pugi::xml_node parent, const std::string& name) {
  for (pugi::xml_node ch = parent.first_child(); ch; ch = ch.next_sibling())
    if (ch.type() == pugi::node_element && sameName(ch.name(), name)) return ch;
  return {};
}

// Text of an inline string or a shared-string item: its text element, or its runs
// without the phonetic runs.
void appendStringItem(std::string& out, pugi::xml_node item, const detail::Names& n) {
  // Concatenates the item's direct text elements and the text of its runs in document order; any
  // other child, such as a phonetic run, is skipped.
  for (pugi::xml_node ch = item.first_child(); ch; ch = ch.next_sibling()) {
    if (ch.type() != pugi::node_element) continue;
    if (sameName(ch.name(), n.t)) {
      detail::appendElementText(out, ch);
    } else if (sameName(ch.name(), n.r)) {
      pugi::xml_node t = childNamed(ch, n.t);
      if (t) detail::appendElementText(out, t);
    }
  }
}

enum class Stored { Empty, SharedString, InlineString, FormulaString, Boolean, Error, Date, Number };

// A missing or unknown t attribute falls to Number, as "" has t[0] == 0. The checks stop at the
// first mismatch, so no character past the terminator is read. kindOf never returns Stored::Empty.
Stored kindOf(pugi::xml_node node) {
  const char* t = node.attribute("t").value();
  switch (t[0]) {
    case 's':
      if (t[1] == 0) return Stored::SharedString;
      if (t[1] == 't' && t[2] == 'r' && t[3] == 0) return Stored::FormulaString;
      break;
    case 'i':
      if (t[1] == 'n' && !std::strcmp(t, "inlineStr")) return Stored::InlineString;
      break;
    case 'b':
      if (t[1] == 0) return Stored::Boolean;
      break;
    case 'e':
      if (t[1] == 0) return Stored::Error;
      break;
    case 'd':
      if (t[1] == 0) return Stored::Date;
      break;
    default:
      break;
  }
  return Stored::Number;
}

// The shared-string item a shared-string cell names.
const std::string& sharedItemOf(pugi::xml_node node, detail::SheetData& sheet) {
  // A missing value element reads as "", which fails the parse, so both a missing index and a
  // malformed one throw.
  const char* s = childNamed(node, sheet.n.v).child_value();
  size_t index = 0;
  const size_t len = std::strlen(s);
  auto res = std::from_chars(s, s + len, index);
  if (res.ec != std::errc() || res.ptr != s + len) throw Error("bad shared string index");
  return sheet.doc->sharedString(index);
}

// Reads a stored cell: its type and, by type, its text, boolean or number.
void readValue(pugi::xml_node node, detail::SheetData& sheet, ValueType& type, std::string& text,
               bool& boolean, int64_t& integer, double& number) {
  // Only the output that matches the type found is set; the others keep what the caller passed in.
  type = ValueType::Empty;
  text.clear();
  if (!node) return;
  const detail::Names& n = sheet.n;
  switch (kindOf(node)) {
    case Stored::InlineString: {
      pugi::xml_node is = node.child(n.is.c_str());
      type = ValueType::String;
      if (!is) return;
      // The common form, <is><t>text</t></is> with one piece of character data, is read
      // with as few tree calls as possible: this is the inner loop of every search.
      pugi::xml_node t = is.first_child();
      if (t && !t.next_sibling() && sameName(t.name(), n.t)) {
        pugi::xml_node data = t.first_child();
        // An empty text element is an empty string.
        if (!data) return;
        if (!data.next_sibling() && data.type() == pugi::node_pcdata) {
          const char* v = data.value();
          detail::appendDecoded(text, v, std::strlen(v));
          return;
        }
      }
      appendStringItem(text, is, n);
      return;
    }
    case Stored::SharedString:
      text.assign(sharedItemOf(node, sheet));
      type = ValueType::String;
      return;
    case Stored::FormulaString: {
      pugi::xml_node v = childNamed(node, n.v);
      if (v) detail::appendElementText(text, v);
      type = ValueType::String;
      return;
    }
    case Stored::Date: {
      pugi::xml_node v = childNamed(node, n.v);
      if (!v) return;
      text.assign(v.child_value());
      type = ValueType::String;
      return;
    }
    case Stored::Boolean: {
      pugi::xml_node v = childNamed(node, n.v);
      if (!v) return;
      const char* s = v.child_value();
      // Only "1" or "true" read as true; any other text is false.
      boolean = !std::strcmp(s, "1") || !std::strcmp(s, "true");
      type = ValueType::Boolean;
      return;
    }
    case Stored::Error: {
      pugi::xml_node v = childNamed(node, n.v);
      if (!v) return;
      text.assign(v.child_value());
      type = ValueType::Error;
      return;
    }
    case Stored::Number: {
      pugi::xml_node v = childNamed(node, n.v);
      if (!v) return;
      const char* s = v.child_value();
      const size_t len = std::strlen(s);
      if (len == 0) return;
      // An integer is tried first: "42" is Integer, while "4.5" and "1e3" stop early and become
      // Float. A whole number too large for int64_t fails as out of range and is read as Float.
      auto ri = std::from_chars(s, s + len, integer);
      if (ri.ec == std::errc() && ri.ptr == s + len) {
        type = ValueType::Integer;
        return;
      }
      auto rd = std::from_chars(s, s + len, number);
      if (rd.ec == std::errc() && rd.ptr == s + len) {
        type = ValueType::Float;
        return;
      }
      text.assign(s, len);  // not a number after all: keep what is written
      type = ValueType::String;
      return;
    }
    case Stored::Empty:
      return;
  }
}

}  // namespace

// The node found is cached in the cell for its later reads.
CellValue CellValueProxy::getValue() const {
  CellValue out;
  pugi::xml_node node = nodeOf(cell_->sheet_, cell_->node_, cell_->row_, cell_->column_);
  readValue(node, *cell_->sheet_, out.type_, out.text_, out.boolean_, out.integer_, out.number_);
  return out;
}

std::string CellValueProxy::getString() const {
  std::string out;
  getString(out);
  return out;
}

// textKnown is false only after refreshText failed, so readCellText then throws the same Error to
// the caller.
void CellValueProxy::getString(std::string& out) const {
  const detail::CellSlot* slot = cell_->sheet_->findSlot(cell_->row_, cell_->column_);
  if (slot == nullptr) {
    out.clear();
  } else if (slot->textKnown) {
    out.assign(slot->text());
  } else {
    detail::readCellText(slot->node, *cell_->sheet_, out);
  }
}

// Shared-string text is pointed at in the document's table instead of copied; swapping with an
// empty string frees the slot's own buffer. On Error the slot is left unknown, so later reads
// decode it again and throw.
void detail::SheetData::refreshText(CellSlot& slot) {
  try {
    if (kindOf(slot.node) == Stored::SharedString) {
      slot.shared = &sharedItemOf(slot.node, *this);
      std::string().swap(slot.own);
    } else {
      slot.shared = nullptr;
      readCellText(slot.node, *this, slot.own);
    }
    slot.textKnown = true;
  } catch (const Error&) {
    slot.shared = nullptr;
    slot.own.clear();
    slot.textKnown = false;
  }
}

void detail::readCellText(pugi::xml_node node, detail::SheetData& sheet, std::string& out) {
  ValueType type;
  bool b = false;
  int64_t i = 0;
  double d = 0;
  readValue(node, sheet, type, out, b, i, d);
  switch (type) {
    case ValueType::Boolean:
      out.assign(b ? "true" : "false");
      break;
    case ValueType::Integer:
      out.assign(std::to_string(i));
      break;
    case ValueType::Float: {
      // Six digits after the point, as std::to_string writes it, without going through printf.
      char buf[400];
      // 400 bytes hold any finite double in fixed form with six decimals, as the largest has 309
      // integer digits.
      auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
      if (res.ec == std::errc())
        out.assign(buf, static_cast<size_t>(res.ptr - buf));
      else
        out.assign(std::to_string(d));
      break;
    }
    default:
      break;
  }
}

namespace {

// Cells that share a formula hold it once, in the first cell of the group; the others name
// it by index. When that first cell is written over, each other cell of the group gets the
// formula written out, moved to its own position: without the first cell readers report the
// sheet as damaged and the whole group loses its formulas.
void unshareFormula(pugi::xml_node node, pugi::xml_node f, detail::SheetData& sheet) {
  // Only the group's first cell holds both ref and si.
  if (std::strcmp(f.attribute("t").value(), "shared") != 0 || !f.attribute("ref") || !f.attribute("si")) return;
  const std::string si = f.attribute("si").value();
  const std::string formula = f.child_value();
  uint32_t row = 0, column = 0;
  const char* at = node.attribute("r").value();
  if (!CellReference::parse(at, std::strlen(at), row, column)) return;
  // The group lies within the range the first cell names; only that part of the sheet is read.
  const std::string ref = f.attribute("ref").value();
  const auto colon = ref.find(':');
  uint32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  // A ref without a colon names a single cell as both corners.
  const std::string first = ref.substr(0, colon), last = colon == std::string::npos ? ref : ref.substr(colon + 1);
  if (!CellReference::parse(first.data(), first.size(), r1, c1) || !CellReference::parse(last.data(), last.size(), r2, c2) ||
      c1 > MaxColumns)
    return;
  // Each cell in the range that names the same si is rewritten with the formula moved by its
  // distance from the first cell. With the first cell at B2, the cell at B4 gets the formula moved
  // by two rows and no columns.
  for (auto it = sheet.rows.lower_bound(r1); it != sheet.rows.end() && it->first <= r2; ++it) {
    const uint32_t r = it->first;
    const auto& cells = it->second.cells;
    for (auto slotIt = std::lower_bound(cells.begin(), cells.end(), static_cast<uint16_t>(c1), detail::slotBefore);
         slotIt != cells.end() && slotIt->column <= c2; ++slotIt) {
      const auto& slot = *slotIt;
      if (slot.node == node) continue;
      pugi::xml_node g = childNamed(slot.node, sheet.n.f);
      if (!g || g.attribute("ref") || std::strcmp(g.attribute("t").value(), "shared") != 0 ||
          si != g.attribute("si").value())
        continue;
      const std::string moved = detail::shiftFormula(formula, static_cast<long>(r) - static_cast<long>(row),
                                                     static_cast<long>(slot.column) - static_cast<long>(column));
      // Dropping t and si leaves an ordinary formula in that cell.
      g.remove_attribute("t");
      g.remove_attribute("si");
      g.remove_children();
      g.append_child(pugi::node_pcdata).set_value(moved.c_str());
    }
  }
}

// Empties a cell for a new value: children and value attributes go, style and reference stay.
void clearForWrite(pugi::xml_node node, detail::SheetData& sheet) {
  // The next sibling is taken before the child is removed.
  for (pugi::xml_node ch = node.first_child(); ch;) {
    pugi::xml_node next = ch.next_sibling();
    if (ch.type() == pugi::node_element && std::strcmp(ch.name(), sheet.n.f.c_str()) == 0) {
      sheet.formulaRemoved = true;
      unshareFormula(node, ch, sheet);
    }
    node.remove_child(ch);
    ch = next;
  }
  // The cell's reference and style attribute stay; the type and metadata attributes go with the
  // old value.
  node.remove_attribute("t");
  node.remove_attribute("cm");
  node.remove_attribute("vm");
}
}  // namespace

void CellValueProxy::setString(const std::string& text) {
  const std::string encoded = detail::encodeText(text);  // refuse before changing anything
  detail::SheetData& sheet = *cell_->sheet_;
  // clearForWrite inserts no slots, so this reference stays valid for the cache update below.
  detail::CellSlot& slot = sheet.findOrCreate(cell_->row_, cell_->column_);
  pugi::xml_node node = slot.node;
  cell_->node_ = node;
  clearForWrite(node, sheet);
  node.append_attribute("t").set_value("inlineStr");
  pugi::xml_node t = node.append_child(sheet.n.is.c_str()).append_child(sheet.n.t.c_str());
  // The attribute is added only when the encoded text needs its whitespace kept.
  if (detail::needsPreserve(encoded)) t.append_attribute("xml:space").set_value("preserve");
  t.append_child(pugi::node_pcdata).set_value(encoded.c_str());
  slot.shared = nullptr;
  // The cache holds the caller's text, not its encoded form.
  slot.own = text;
  slot.textKnown = true;
}

void CellValueProxy::setNumber(double value) {
  // NaN is refused too, since std::isfinite is false for it. The check and the formatting come
  // before any change to the sheet.
  if (!std::isfinite(value)) throw Error("a cell cannot hold an infinite number");
  char buf[32];
  // The shortest form that reads back to the same double; one byte is left for the terminator.
  auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
  *res.ptr = 0;
  detail::SheetData& sheet = *cell_->sheet_;
  detail::CellSlot& slot = sheet.findOrCreate(cell_->row_, cell_->column_);
  pugi::xml_node node = slot.node;
  cell_->node_ = node;
  clearForWrite(node, sheet);
  node.append_child(sheet.n.v.c_str()).append_child(pugi::node_pcdata).set_value(buf);
  // The cached text is formatted as readCellText does: 3.0 is written "3" and reads back as
  // Integer "3", while 2.5 caches "2.500000".
  sheet.refreshText(slot);
}

bool Cell::exists() const {
  // Caches a found node; a missing cell is searched again on each call.
  if (!node_) node_ = sheet_->find(row_, column_);
  return static_cast<bool>(node_);
}

// ---- ranges --------------------------------------------------------------------------

void CellRange::forEachCell(bool storedOnly, const std::function<void(const Cell&)>& visit) const {
  // A position with no stored cell gets a null node.
  forEachSlot(storedOnly, [&](uint32_t r, uint16_t c, const detail::CellSlot* slot) {
    visit(Cell(sheet_, r, c, slot ? slot->node : pugi::xml_node()));
  });
}

void CellRange::forEachText(bool storedOnly,
                            const std::function<void(uint32_t, uint16_t, const std::string&)>& visit) const {
  // Positions without a cell get an empty string. One scratch buffer serves every cell whose text
  // is not cached, and the text passed to visit holds only during that call.
  const std::string empty;
  std::string scratch;
  forEachSlot(storedOnly, [&](uint32_t r, uint16_t c, const detail::CellSlot* slot) {
    if (slot == nullptr) {
      visit(r, c, empty);
    } else if (slot->textKnown) {
      visit(r, c, slot->text());
    } else {
      detail::readCellText(slot->node, *sheet_, scratch);  // throws: the value cannot be read
      visit(r, c, scratch);
    }
  });
}

template <typename F>
void CellRange::forEachSlot(bool storedOnly, F&& visit) const {
  // With storedOnly, only indexed cells are visited; otherwise every position in the range is,
  // with a null slot where nothing is stored. Both go row by row and column by column.
  const uint32_t r1 = first_.row(), r2 = last_.row();
  const uint16_t c1 = first_.column(), c2 = last_.column();
  auto it = sheet_->rows.lower_bound(r1);
  if (storedOnly) {
    for (; it != sheet_->rows.end() && it->first <= r2; ++it) {
      const auto& cells = it->second.cells;
      for (auto pos = std::lower_bound(cells.begin(), cells.end(), c1, detail::slotBefore);
           pos != cells.end() && pos->column <= c2; ++pos)
        visit(it->first, pos->column, &*pos);
    }
    return;
  }
  // The test comes after the row is visited, so a last row at the top of uint32_t ends the loop
  // instead of wrapping; the column counter is uint32_t for the same reason.
  for (uint32_t r = r1;; ++r) {
    const detail::RowRecord* rec = nullptr;
    // The row iterator advances only past a row it matched, so it stays on the next stored row.
    if (it != sheet_->rows.end() && it->first == r) rec = &(it++)->second;
    std::vector<detail::CellSlot>::const_iterator pos, end;
    if (rec) pos = std::lower_bound(rec->cells.begin(), rec->cells.end(), c1, detail::slotBefore), end = rec->cells.end();
    for (uint32_t c = c1; c <= c2; ++c) {
      const detail::CellSlot* slot = nullptr;
      if (rec && pos != end && pos->column == c) slot = &*pos++;
      visit(r, static_cast<uint16_t>(c), slot);
    }
    if (r == r2) break;
  }
}

// ---- worksheet -----------------------------------------------------------------------

detail::SheetData& Worksheet::data() const {
  // Throws when the handle has no entry or the entry's sheet data is not loaded.
  if (entry_ == nullptr || !entry_->data) throw Error("worksheet is not open");
  return *entry_->data;
}

Cell Worksheet::cell(const std::string& address) const { return cell(CellReference(address)); }

Cell Worksheet::cell(uint32_t row, uint16_t column) const { return cell(CellReference(row, column)); }

Cell Worksheet::cell(const CellReference& ref) const { return Cell(&data(), ref.row(), ref.column(), {}); }

// The highest stored row number, not the count of rows: a sheet holding only row 7 reports 7.
uint32_t Worksheet::rowCount() const {
  const auto& rows = data().rows;
  return rows.empty() ? 0 : rows.rbegin()->first;
}

// Nothing in this file lowers maxColumn; index sets it and findOrCreate raises it.
uint16_t Worksheet::columnCount() const { return data().maxColumn; }

// From A1 to the highest row and column, so this range may include rows and columns with no cells.
CellRange Worksheet::range() const {
  const uint32_t rows = rowCount();
  const uint16_t cols = columnCount();
  if (rows == 0 || cols == 0) throw Error("the sheet holds no cells");
  return CellRange(&data(), CellReference(1, 1), CellReference(rows, cols));
}

CellRange Worksheet::range(const CellReference& first, const CellReference& last) const {
  if (first.row() > last.row() || first.column() > last.column()) throw Error("range corners are reversed");
  return CellRange(&data(), first, last);
}

const std::string& Worksheet::name() const {
  if (entry_ == nullptr) throw Error("worksheet is not open");
  return entry_->name;
}

void Worksheet::setName(const std::string& name) {
  if (entry_ == nullptr) throw Error("worksheet is not open");
  // The name is checked before anything changes, so a refused name leaves the sheet as it was.
  detail::checkSheetName(*entry_->doc, name, entry_);
  entry_->node.attribute("name").set_value(name.c_str());
  entry_->name = name;
  // Flags the workbook as changed, since the name is stored in its sheet element.
  entry_->doc->workbookChanged = true;
}

}  // namespace xlsx
