#pragma once
// Inner state of documents and worksheets; used only by the layer's own sources.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace xlsx::detail {

// Element names of SpreadsheetML, with the prefix a given part uses for its namespace
// (most writers use none; some write "x:").
struct Names {
  std::string prefix, row, c, v, is, t, r, f, rPh, sheetData, dimension;
  void init(const std::string& p);
};

// Prefix of an element name ("x:" of "x:worksheet"), or empty.
std::string prefixOf(const char* qualifiedName);
// Local part of an element name ("worksheet" of "x:worksheet").
const char* localName(const char* qualifiedName);

// Appends the text of a SpreadsheetML text element: all its character data, with the
// _xHHHH_ escapes of the format decoded.
void appendElementText(std::string& out, pugi::xml_node t);
// Appends s with _xHHHH_ escapes decoded.
void appendDecoded(std::string& out, const char* s, size_t n);
// The text as written into a cell: control characters, a carriage return and the
// non-characters U+FFFE/U+FFFF as _xHHHH_, a literal "_xHHHH_" with its underscore
// escaped. Throws Error for text that is not valid UTF-8.
std::string encodeText(const std::string& text);
// Whether a written text element needs xml:space="preserve".
bool needsPreserve(const std::string& encoded);

struct DocumentData;

// One stored cell. Its value as text is kept beside the tree: searches read every cell,
// and walking several tree nodes per cell makes them memory-bound.
struct CellSlot {
  uint16_t column = 0;
  bool textKnown = false;  // false when the value cannot be read (it is read again, and fails, on use)
  pugi::xml_node node;
  // A shared-string cell refers to the workbook's item instead of holding a copy: one string of
  // a megabyte may stand in thousands of cells. Every other cell holds its own text.
  const std::string* shared = nullptr;
  std::string own;

  const std::string& text() const { return shared != nullptr ? *shared : own; }
};

struct RowRecord {
  pugi::xml_node node;
  // Stored cells of the row by column, ascending.
  std::vector<CellSlot> cells;
};

struct SheetData {
  DocumentData* doc = nullptr;
  std::string part;
  pugi::xml_document xml;
  pugi::xml_node sheetData;
  Names n;
  std::map<uint32_t, RowRecord> rows;
  uint16_t maxColumn = 0;
  bool modified = false;
  // Set when a written cell lost its formula: the calculation chain would name a cell
  // without a formula, which real readers report as damage, so it is dropped at save.
  bool formulaRemoved = false;

  // Builds rows from the parsed XML. A row written in several <row> elements, or with its cells
  // out of order, is merged once, after all elements are read: the first cell met at a column
  // is the one kept.
  void index();
  pugi::xml_node find(uint32_t row, uint16_t column) const;
  const CellSlot* findSlot(uint32_t row, uint16_t column) const;
  // The slot is valid until the next cell is stored in the same row.
  CellSlot& findOrCreate(uint32_t row, uint16_t column);
  void refreshText(CellSlot& slot);
  void touch();  // first change: the part must be written from the tree at save
};

struct SheetEntry {
  DocumentData* doc = nullptr;
  pugi::xml_node node;  // <sheet> element of the workbook part
  std::string name;
  std::string relId;
  std::string part;     // package entry of the sheet, empty when it cannot be resolved
  bool isWorksheet = false;
  std::unique_ptr<SheetData> data;  // parsed when first used
};

struct DocumentData {
  std::string path;
  // Package entries in their original order and the bytes of those not held as trees.
  std::vector<std::string> entryOrder;
  std::unordered_map<std::string, std::string> parts;

  std::string workbookPart;
  std::string workbookRelsPart;
  pugi::xml_document workbook;
  pugi::xml_document workbookRels;
  pugi::xml_document contentTypes;
  pugi::xml_node sheetsNode;
  std::string workbookPrefix;
  std::vector<std::unique_ptr<SheetEntry>> sheets;

  std::string sharedStringsPart;
  bool sharedStringsLoaded = false;
  // Read whole on first use and never changed after: cells refer to its items.
  std::vector<std::string> sharedStrings;
  std::string calcChainPart;

  bool workbookChanged = false;  // workbook part, its relationships and content types

  const std::string& sharedString(size_t index);
  SheetData& load(SheetEntry& entry);
  SheetEntry* findSheet(const std::string& name) const;
};

// The value of a stored cell as text (see CellValueProxy::getString). Throws Error when it
// cannot be read.
void readCellText(pugi::xml_node node, SheetData& sheet, std::string& out);

// A workbook holds at most as many sheets as a 16-bit sheet index addresses.
constexpr size_t MaxSheets = 65535;

// The formula as it reads when copied dr rows and dc columns away: references without "$"
// move, a reference moved off the sheet becomes #REF!.
std::string shiftFormula(const std::string& formula, long dr, long dc);

// Package path of a relationship target, given the part that holds the relationship.
std::string resolveTarget(const std::string& sourcePart, const std::string& target);
// Relationship part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relsPartOf(const std::string& part);

// Sheet names are compared as spreadsheet programs compare them: ignoring ASCII case.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);
struct SheetNameHash {
  size_t operator()(std::string_view name) const;
};
struct SheetNameEqual {
  bool operator()(std::string_view a, std::string_view b) const { return sameIgnoringAsciiCase(a, b); }
};

// Refuses a name real spreadsheet programs reject. other sheets' names are compared
// ignoring case; skip is the sheet being renamed (may be null).
void checkSheetName(const DocumentData& doc, const std::string& name, const SheetEntry* skip);

}  // namespace xlsx::detail
