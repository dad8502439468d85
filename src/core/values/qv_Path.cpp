#include <lua.hpp>

#include "core/values/qv_Path.h"

#include <filesystem>

#include "core/errors/qv_error.h"
#include "core/utility/common.h"
#include "core/values/record_lua.h"

namespace qv_object {

namespace fs = std::filesystem;

qv_Path::qv_Path(std::string path) { read_path(std::move(path), false); }

qv_Path::qv_Path(const nlohmann::json& source) {
  for_each_field([&](const char* key, const auto& cell) { cell->set_value_from_json_convertMultibyte(source, key); });
}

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

void qv_Path::pushvalue(lua_State* L) const {
  record_lua::reserve_stack(L);
  lua_createtable(L, 0, 0);
  for_each_field([&](const char* key, const auto& cell) { cell->push_luavalue_convertUTF8(L, key); });
}

void qv_Path::set_value_from_luatable(lua_State* L, int index) {
  record_lua::walk_string_keys(L, index, [&](const std::string& key) {
    bool matched = false;
    for_each_field([&](const char* name, const auto& cell) {
      if (matched || key != name) return;
      matched = true;
      cell->set(qv_utility::utf8_to_multi(record_lua::read_text(L, -1)));
    });
  });
}

nlohmann::json qv_Path::to_json() const {
  nlohmann::json out;
  for_each_field([&](const char* key, const auto& cell) { cell->set_json_convertUtf8(out, key); });
  return out;
}

}  // namespace qv_object
