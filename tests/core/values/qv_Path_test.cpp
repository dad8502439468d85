// The path record: read_path against a real folder tree, and its Lua and JSON forms.
#include "core/values/qv_Path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/core/values/lua_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;
using qv_object::qv_Path;

namespace {

// A scratch tree, made the current directory for the test:
//   <base>/Music/take.01.wav  <base>/.profile  <base>/to_music -> Music  <base>/broken -> missing
class PathTest : public fern_test::LuaTest {
 protected:
  // The working directory from before SetUp. TearDown puts it back before the tree is removed.
  fs::path previous;
  std::string base;

  void SetUp() override {
    LuaTest::SetUp();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is a mutable
    // std::string passed through data().
    std::string pattern = (fs::temp_directory_path() / "fern_path_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    previous = fs::current_path();
    fs::current_path(pattern);
    // Taken from current_path after the change rather than from pattern, so the expected paths use
    // the same form of the directory that relative inputs resolve against.
    base = fs::current_path().string();
    fs::create_directory("Music");
    std::ofstream("Music/take.01.wav") << "x";
    std::ofstream(".profile") << "x";
    // to_music points at a folder and broken at nothing. Together they show that Type follows a
    // link and that a dangling link counts as not existing.
    fs::create_directory_symlink("Music", "to_music");
    fs::create_symlink("missing", "broken");
  }
  void TearDown() override {
    // Leave the scratch tree before removing it, so the process is not left with a deleted
    // directory as its working directory.
    fs::current_path(previous);
    fs::remove_all(base);
    LuaTest::TearDown();
  }

  static std::string fields(const qv_Path& p) {
    std::string out;
    // Each cell gives its value and then a bar, with a leading bang when unset. A set but empty
    // cell adds only the bar, so "!|" tells unset apart from "|" for set and empty.
    p.for_each_field([&](const char*, const auto& cell) { out += (cell->is_set ? "" : "!") + cell->value + "|"; });
    return out;
  }
};

TEST_F(PathTest, ReadPathTakesTheAbsolutePathApart) {
  struct Case {
    std::string input;
    std::string expected;  // ParentPath|ParentName|FilePath|FileName|without extension|Extension|Type|
  };
  const std::string b = base;
  const std::string name = fs::path(base).filename().string();
  // Relative inputs resolve against base. A path that does not exist still sets every field, with
  // Type empty. A ".." step is kept, not folded away. The extension is cut at the last dot, so
  // ".profile" has an empty stem and "a.tar.gz" gives the stem a.tar.
  const Case cases[] = {
      {b + "/Music/take.01.wav", b + "/Music|Music|" + b + "/Music/take.01.wav|take.01.wav|take.01|wav|File|"},
      {b + "/Music", b + "|" + name + "|" + b + "/Music|Music|Music||Folder|"},
      {b + "/Music/", b + "/Music|Music|" + b + "/Music/||||Folder|"},
      {"mix/new.xlsx", b + "/mix|mix|" + b + "/mix/new.xlsx|new.xlsx|new|xlsx||"},
      {"", b + "|" + name + "|" + b + "/||||Folder|"},
      {b + "/.profile", b + "|" + name + "|" + b + "/.profile|.profile||profile|File|"},
      {b + "/Music/../b.txt", b + "/Music/..|..|" + b + "/Music/../b.txt|b.txt|b|txt||"},
      {"a.tar.gz", b + "|" + name + "|" + b + "/a.tar.gz|a.tar.gz|a.tar|gz||"},
      {"README", b + "|" + name + "|" + b + "/README|README|README|||"},
      {"to_music", b + "|" + name + "|" + b + "/to_music|to_music|to_music||Folder|"},
      {"broken", b + "|" + name + "|" + b + "/broken|broken|broken|||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.input + "'");
    qv_Path path;
    // With must-exist off, every input here returns 0, including paths that do not exist.
    EXPECT_EQ(path.read_path(c.input, false), 0);
    EXPECT_EQ(fields(path), c.expected);
    EXPECT_EQ(fields(qv_Path(c.input)), c.expected) << "the constructor reads the same";
  }
}

TEST_F(PathTest, MustExistGivesThirtyAndChangesNoField) {
  for (const char* missing : {"README", "broken"}) {
    qv_Path path;
    path.FileName->set("kept");
    // A missing file, or a link to nothing, returns 30 and leaves the record as it was: FileName
    // keeps its earlier value and the rest stay unset.
    EXPECT_EQ(path.read_path(missing, true), 30) << missing;
    EXPECT_EQ(fields(path), "!|!|!|kept|!|!|!|") << missing;
  }
  qv_Path existing;
  // A link to a folder counts as existing and is typed Folder.
  EXPECT_EQ(existing.read_path("to_music", true), 0);
  EXPECT_EQ(existing.Type->value, "Folder");
}

TEST_F(PathTest, LuaAndJsonFormsCarryEverySetText) {
  const qv_Path path("Music/take.01.wav");
  // Keys come out sorted by name. The paths carry base because the relative input was resolved.
  EXPECT_EQ(pushed(path), R"({Extension="wav",FileName="take.01.wav",FileNameWithoutExtension="take.01",FilePath=")" +
                              base + R"(/Music/take.01.wav",ParentName="Music",ParentPath=")" + base +
                              R"(/Music",Type="File"})");
  const json written = path.to_json();
  // All seven fields are written, since reading a path sets each one.
  EXPECT_EQ(written.size(), 7u);
  EXPECT_EQ(written["Type"], json::parse(R"({"string":"File"})"));
  EXPECT_EQ(fields(qv_Path(written)), fields(path));

  qv_Path from_lua;
  // FilePath is read. Type=3 is a number where text belongs, so Type is set but empty, which is
  // the final bar without a bang. The lowercase key extension matches no field.
  read_into(from_lua, "{FilePath='/x/y', Type=3, extension='z'}");
  EXPECT_EQ(fields(from_lua), "!|!|/x/y|!|!|!||");
}

}  // namespace
