#pragma once
// .xlsx documents and their workbooks, on libzip and pugixml.
//
// A document is read whole into memory when it is opened; worksheets are parsed when
// first used. Saving writes a complete new package next to the target and renames it
// over the target, so a failed save leaves the old file as it was. Parts the layer does
// not change (styles, drawings, other sheets, ...) are written back byte for byte.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/xlsx/CellReference.h"
#include "sdk/xlsx/Worksheet.h"

namespace xlsx {

namespace detail {
struct DocumentData;
}

// A light handle to the workbook of an open document.
class Workbook {
 public:
  // Names of all sheets (worksheets and others), in workbook order.
  std::vector<std::string> sheetNames() const;
  // Whether a sheet has exactly this name.
  bool hasSheet(const std::string& name) const;
  // A workbook holds at most 65535 sheets: opening one with more, or adding one more, fails.
  uint16_t sheetCount() const;

  // Throws Error when there is no such sheet or it is not a worksheet.
  Worksheet worksheet(const std::string& name) const;
  // index counts from 1 in workbook order.
  Worksheet worksheet(uint16_t index) const;

  // Adds an empty worksheet at the end. Throws Error for a refused name (see
  // Worksheet::setName), a name already in use, or a workbook that holds 65535 sheets.
  void addWorksheet(const std::string& name);
  // Throws Error when there is no such sheet or it is the last worksheet of the workbook.
  void deleteSheet(const std::string& name);

 private:
  friend class Document;
  explicit Workbook(detail::DocumentData* data) : data_(data) {}
  detail::DocumentData* data_;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads the package at path. Throws Error when it is no readable workbook, also for one that
  // spreadsheet programs would report as damaged: two sheets of one name (ignoring case), two
  // sheets on one part, more than 65535 sheets.
  void open(const std::string& path);
  // Writes a new workbook with one empty worksheet "Sheet1" to path at once and opens it.
  // Throws Error when a file exists there and overwrite is false.
  void create(const std::string& path, bool overwrite);
  // Writes the document to its own path.
  void save();
  // Writes the document to path, which becomes its path.
  void saveAs(const std::string& path);
  // Releases everything the document holds; it is then no longer open.
  void close();

  bool isOpen() const { return data_ != nullptr; }
  const std::string& path() const;
  // Throws Error when the document is not open.
  Workbook workbook() const;

 private:
  std::unique_ptr<detail::DocumentData> data_;
};

}  // namespace xlsx
