#pragma once
// A file-system path taken apart into seven texts. The features describe every path a script
// passes with it and use its FilePath (the absolute path) for file access. The texts are in
// the platform's file-system form; they are converted when they enter or leave the record.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_List.h"

namespace qv_object {

class qv_Path : public qv_List {
 public:
  qv_cell<std::string> ParentPath = make_cell<std::string>();
  qv_cell<std::string> ParentName = make_cell<std::string>();
  qv_cell<std::string> FilePath = make_cell<std::string>();  // the absolute path
  qv_cell<std::string> FileName = make_cell<std::string>();
  qv_cell<std::string> FileNameWithoutExtension = make_cell<std::string>();
  qv_cell<std::string> Extension = make_cell<std::string>();
  qv_cell<std::string> Type = make_cell<std::string>();  // "Folder", "File" or empty

  qv_Path() = default;
  // read_path(path, false); every field is set afterwards. File-system errors other than a
  // missing path are thrown as std::filesystem::filesystem_error.
  explicit qv_Path(std::string path);
  explicit qv_Path(const char* path) : qv_Path(std::string(path)) {}  // not the JSON form
  qv_Path(const qv_Path&) = default;  // shares the cells
  qv_Path& operator=(const qv_Path&) = default;
  explicit qv_Path(const nlohmann::json& source);
  ~qv_Path() = default;

  // Makes the path absolute (relative to the current directory, not normalised) and fills
  // every field. Returns 0, or 30 when mustExist is set and nothing exists there (then no
  // field changes). Other file-system errors are thrown.
  int read_path(std::string path, bool mustExist);

  void pushvalue(lua_State* L) const override;
  void set_value_from_luatable(lua_State* L, int index) override;
  nlohmann::json to_json() const override;

  template <typename F>
  void for_each_field(F&& f) const {
    f("ParentPath", ParentPath);
    f("ParentName", ParentName);
    f("FilePath", FilePath);
    f("FileName", FileName);
    f("FileNameWithoutExtension", FileNameWithoutExtension);
    f("Extension", Extension);
    f("Type", Type);
  }
};

}  // namespace qv_object
