#pragma once
// A file-system path taken apart into seven texts. The features describe every path a script
// passes with it and use its FilePath (the absolute path) for file access. The texts are in
// the platform's file-system form; they are converted when they enter or leave the record.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/qv_Record.h"

namespace qv_object {

class qv_Path : public qv_Record<qv_Path> {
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
  explicit qv_Path(const nlohmann::json& source) { read_json(source); }

  // Makes the path absolute (relative to the current directory, not normalised) and fills
  // every field. Returns 0, or 30 when mustExist is set and nothing exists there (then no
  // field changes). Other file-system errors are thrown.
  int read_path(std::string path, bool mustExist);

  // Every text is converted to UTF-8 on its way out (Lua, JSON) and to the file-system form on
  // its way in.
  struct file_system_text {
    static void push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<std::string>& cell);
    static void read_lua(lua_State* L, qv_LitsItem_inner<std::string>& cell);
    static void write_json(nlohmann::json& out, const char* key, const qv_LitsItem_inner<std::string>& cell);
    static void read_json(const nlohmann::json& source, const char* key, qv_LitsItem_inner<std::string>& cell);
  };

  static constexpr auto fields() {
    return std::make_tuple(make_field<file_system_text>("ParentPath", &qv_Path::ParentPath),
                           make_field<file_system_text>("ParentName", &qv_Path::ParentName),
                           make_field<file_system_text>("FilePath", &qv_Path::FilePath),
                           make_field<file_system_text>("FileName", &qv_Path::FileName),
                           make_field<file_system_text>("FileNameWithoutExtension", &qv_Path::FileNameWithoutExtension),
                           make_field<file_system_text>("Extension", &qv_Path::Extension),
                           make_field<file_system_text>("Type", &qv_Path::Type));
  }
};

}  // namespace qv_object
