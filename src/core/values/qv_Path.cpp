#include <lua.hpp>

#include "core/values/qv_Path.h"

#include <filesystem>

#include "core/errors/qv_error.h"
#include "core/utility/common.h"
#include "core/values/record_lua.h"

namespace qv_object {

namespace fs = std::filesystem;

qv_Path::qv_Path(std::string path) { read_path(std::move(path), false); }

int qv_Path::read_path(std::string path, bool mustExist) {
  const fs::path given(qv_utility::utf8_to_multi(path));
  // Joined by hand rather than with fs::absolute, which throws for the empty path here: the
  // empty path is the current directory with a trailing separator, like any relative path
  // appended to it.
  const fs::path absolute = given.is_absolute() ? given : fs::current_path() / given;

  // Links are followed; only a missing path is an answer rather than an error.
  const fs::file_status status = fs::status(absolute);
  if (mustExist && !fs::exists(status)) return qv_error::PathNotFound;

  const fs::path parent = absolute.parent_path();
  const std::string fileName = absolute.filename().string();
  auto [stem, extension] = qv_utility::split_extension(fileName);

  ParentPath->set(parent.string());
  ParentName->set(parent.filename().string());
  FilePath->set(absolute.string());
  FileName->set(fileName);
  FileNameWithoutExtension->set(std::move(stem));
  Extension->set(std::move(extension));

  if (fs::is_directory(status)) {
    Type->set("Folder");
  } else if (fs::is_regular_file(status)) {
    Type->set("File");
  } else {
    Type->set(std::string());
  }
  return 0;
}

void qv_Path::file_system_text::push_lua(lua_State* L, const char* key, const qv_LitsItem_inner<std::string>& cell) {
  cell.push_luavalue_convertUTF8(L, key);
}

void qv_Path::file_system_text::read_lua(lua_State* L, qv_LitsItem_inner<std::string>& cell) {
  cell.set(qv_utility::utf8_to_multi(record_lua::read_text(L, -1)));
}

void qv_Path::file_system_text::write_json(nlohmann::json& out, const char* key,
                                           const qv_LitsItem_inner<std::string>& cell) {
  cell.set_json_convertUtf8(out, key);
}

void qv_Path::file_system_text::read_json(const nlohmann::json& source, const char* key,
                                          qv_LitsItem_inner<std::string>& cell) {
  cell.set_value_from_json_convertMultibyte(source, key);
}

template class qv_Record<qv_Path>;

}  // namespace qv_object
