/*
 * Tests the file-system helpers in qv_api::path against a temporary folder that each test gets
 * anew. SetUp requires that folder and resets the stored error code, so
 * Bridge_IF::last_errorCode() reflects only the calls made in the test. A failure shows up as a
 * false, nonzero or empty result with a qv_error code stored. GetFilePathList instead throws
 * qv_error::CommonExeption and also stores that code. Helpers that fill a caller's buffer are
 * checked for cutting at the given size and for leaving the buffer unchanged on failure.
 */
#include "host/path.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"
#include "tests/host/host_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace path = qv_api::path;

class PathHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    Bridge_IF::reset_errorCode();
  }
  // Joins a name onto the temporary folder and returns the result as a string.
  std::string at(const std::string& name) const { return dir_ / name; }
  // Parent folders are created first so nested names such as "a/take.01.wav" can be written.
  // Binary mode keeps "\r\n" exactly as given, which the read test relies on.
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories(fs::path(at(name)).parent_path());
    std::ofstream(at(name), std::ios::binary) << text;
  }
  // Reads the whole file byte for byte; a file that cannot be opened reads as an empty string.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Listing order is not fixed, so comparisons sort both sides.
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  fern_test::TempDir dir_;
};

int last_code() { return Bridge_IF::last_errorCode(); }

// For an existing file, GetPathInfo returns 0 and clears the preset 38. ParentName is only the
// last folder, "a", and only the final extension is dropped, so "take.01.wav" gives "take.01". A
// missing path returns 1, stores PathNotFound and leaves FilePath unset.
TEST_F(PathHelpers, PathInfoOfAnExistingFileAndOfAMissingPath) {
  write("a/take.01.wav", "x");
  qv_object::qv_Path info;
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(path::GetPathInfo(at("a/take.01.wav"), info), 0);
  EXPECT_EQ(last_code(), 0);
  EXPECT_EQ(info.FilePath->value, at("a/take.01.wav"));
  EXPECT_EQ(info.ParentName->value, "a");
  EXPECT_EQ(info.FileNameWithoutExtension->value, "take.01");
  EXPECT_EQ(info.Type->value, "File");

  qv_object::qv_Path missing;
  EXPECT_EQ(path::GetPathInfo(at("nothing"), missing), 1);
  EXPECT_EQ(last_code(), qv_error::PathNotFound);
  EXPECT_FALSE(missing.FilePath->is_set);
}

// Extensions match at any depth regardless of case, and results are appended after "kept". ".wav"
// and "f.wav.txt" are not listed. The folder x.wav is listed like a file, and linked.wav behind
// the symlinked folder is not.
TEST_F(PathHelpers, FileListMatchesTheExtensionRegardlessOfCaseAtAllDepths) {
  for (const char* name : {"a.wav", "b.Wav", "sub/c.WAV", "sub/deeper/d.wav", "e.txt", ".wav", "f.wav.txt"}) write(name, "");
  fs::create_directory(at("x.wav"));  // a folder counts like a file
  fern_test::TempDir elsewhere;  // behind a link, which is not followed into
  std::ofstream(elsewhere / "linked.wav");
  fs::create_directory_symlink(elsewhere.path(), at("sub/link"));
  std::string dir = dir_.path();
  std::string extension = "WAV";
  std::vector<std::string> out = {"kept"};
  EXPECT_TRUE(path::GetFilePathList(dir, extension, out));
  EXPECT_EQ(sorted(out), sorted({"kept", at("a.wav"), at("b.Wav"), at("sub/c.WAV"), at("sub/deeper/d.wav"), at("x.wav")}));
  EXPECT_EQ(last_code(), 0);
  EXPECT_TRUE(path::GetFilePathList(dir_.path(), ".wav").empty());  // the dot is added, not expected
}

// A plain file and a missing path both throw NotAFolder and store the same code.
TEST_F(PathHelpers, FileListOfAFileOrAMissingPathThrows31) {
  write("file.wav", "");
  for (const std::string& dir : {at("file.wav"), at("missing")}) {
    SCOPED_TRACE(dir);
    try {
      path::GetFilePathList(dir, "wav");
      ADD_FAILURE() << "no exception";
    } catch (const qv_error::CommonExeption& e) {
      EXPECT_EQ(e.code, qv_error::NotAFolder);
    }
    EXPECT_EQ(last_code(), qv_error::NotAFolder);
  }
}

TEST_F(PathHelpers, FileListKeepsWhatItFoundBeforeAFolderThatCannotBeOpened) {
  // A chain of folders, each holding matching files and the next folder. The walk keeps one
  // folder open per level, and the process may open only a few more descriptors, so a deep
  // folder cannot be opened (permissions would not stop a test that runs as root; the limit does).
  constexpr int kOpenable = 4;  // levels 0 to 3 open, level 4 does not
  std::vector<std::string> expected = {"kept"};
  std::string level = dir_.path();
  for (int k = 0; k <= kOpenable; ++k) {
    fs::create_directory(level + "/next");
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) std::ofstream(level + "/" + name);
    // What the walk finds at a level it opens: the files listed before the folder it goes into.
    for (const fs::directory_entry& e : fs::directory_iterator(level)) {
      if (k == kOpenable || e.path().filename() == "next") break;
      expected.push_back(e.path().string());
    }
    level += "/next";
  }
  ASSERT_GT(expected.size(), 1u);  // something must come before the failure
  // The lowest free descriptor numbers: below a limit just above them, nothing else is free.
  int free_fds[kOpenable];
  // For example, if descriptors 3 to 6 are free, the limit becomes 7, so the four levels 0 to 3
  // can use 3 to 6 and level 4 cannot open.
  for (int& fd : free_fds) fd = ::open("/dev/null", O_RDONLY);
  const int limit = *std::max_element(std::begin(free_fds), std::end(free_fds)) + 1;
  for (int fd : free_fds) ::close(fd);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit lowered = before;
  // Only the soft limit is lowered, and the saved limits are restored right after the call, before
  // any check.
  lowered.rlim_cur = static_cast<rlim_t>(limit);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::string dir = dir_.path();
  std::string extension = "wav";
  std::vector<std::string> out = {"kept"};
  int code = 0;
  try {
    path::GetFilePathList(dir, extension, out);
  } catch (const qv_error::CommonExeption& e) {
    code = e.code;
  }
  ::setrlimit(RLIMIT_NOFILE, &before);
  // The unopenable folder yields Unexpected, both thrown and stored. out keeps "kept" plus every
  // path found before the failure instead of being cleared.
  EXPECT_EQ(code, qv_error::Unexpected);
  EXPECT_EQ(last_code(), qv_error::Unexpected);
  EXPECT_EQ(out, expected);
}

// SetFolderFolder_Common is checked only for the path and name it returns; SetPathFolder must also
// leave a real folder. A trailing slash on base is not doubled, an absolute name replaces base,
// and mode 9 acts like 0. Modes 1 to 3 add an underscore and a stamp of 4_4, 4_6 or 8_6 digits.
TEST_F(PathHelpers, NewFolderJoinsBaseAndNameWithTheChosenStamp) {
  struct Case {
    std::string base;
    std::string name;
    int mode;
    std::string expected;  // a pattern of the folder's path
    std::string stamped;   // a pattern of the folder's name as stamped
  } cases[] = {
      {at("out"), "take", 0, at("out/take"), "take"},
      {at("out") + "/", "take", 9, at("out/take"), "take"},
      {"/ignored", at("absolute"), 0, at("absolute"), at("absolute")},
      {at("out"), "take", 1, at("out/take_") + "\\d{4}_\\d{4}", "take_\\d{4}_\\d{4}"},
      {at("out"), "take", 2, at("out/take_") + "\\d{4}_\\d{6}", "take_\\d{4}_\\d{6}"},
      {at("out"), "take", 3, at("out/take_") + "\\d{8}_\\d{6}", "take_\\d{8}_\\d{6}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string folderPath;
    std::string folderName;
    path::SetFolderFolder_Common(c.base, c.name.c_str(), c.mode, folderPath, folderName);
    EXPECT_TRUE(std::regex_match(folderPath, std::regex(c.expected))) << folderPath;
    EXPECT_TRUE(std::regex_match(folderName, std::regex(c.stamped))) << folderName;
    char buffer[512] = "#";
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(path::SetPathFolder(c.base.c_str(), c.name.c_str(), c.mode, buffer, sizeof buffer));
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(std::regex_match(std::string(buffer), std::regex(c.expected))) << buffer;
    EXPECT_TRUE(fs::is_directory(buffer));
    if (c.mode == 3) {  // the stamp is the local time of the call
      auto stamp = [](std::time_t t) {
        char text[32];
        std::tm local{};
        localtime_r(&t, &local);
        std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
        return std::string(text);
      };
      // The last 15 characters are the YYYYMMDD_HHMMSS stamp. Either second is accepted because
      // the clock may tick during the call.
      const std::string got = std::string(buffer).substr(std::string(buffer).size() - 15);
      EXPECT_TRUE(got == stamp(before) || got == stamp(after)) << got;
    }
  }
}

// Size 5 returns the first four characters of the created path plus the terminator, and still
// succeeds. A folder below a plain file, a null base and a null name all fail with Unexpected and
// leave "#" in place.
TEST_F(PathHelpers, NewFolderCutsTheReturnedPathAndFailsWithoutTouchingTheBuffer) {
  char buffer[8];
  ASSERT_TRUE(path::SetPathFolder(dir_.path().c_str(), "long_folder_name", 0, buffer, 5));
  EXPECT_EQ(std::string(buffer), dir_.path().substr(0, 4));

  write("file", "");
  char untouched[8] = "#";
  EXPECT_FALSE(path::SetPathFolder(at("file").c_str(), "below_a_file", 0, untouched, sizeof untouched));
  EXPECT_EQ(last_code(), qv_error::Unexpected);
  EXPECT_STREQ(untouched, "#");
  EXPECT_FALSE(path::SetPathFolder(nullptr, "x", 0, untouched, sizeof untouched));
  EXPECT_FALSE(path::SetPathFolder(dir_.path().c_str(), nullptr, 0, untouched, sizeof untouched));
  EXPECT_EQ(last_code(), qv_error::Unexpected);
}

// Copying a file onto an existing file replaces it, and copying onto a folder puts it inside under
// its own name. A folder is copied with its whole tree. A missing source fails with Unexpected
// after the preset 38, and nothing appears at the destination.
TEST_F(PathHelpers, CopyReplacesFilesLandsInFoldersAndCopiesWholeTrees) {
  write("a.txt", "new");
  write("existing.txt", "old");
  fs::create_directory(at("folder"));
  write("tree/sub/leaf.txt", "leaf");
  ASSERT_TRUE(path::SetCopyFile(at("a.txt").c_str(), at("existing.txt").c_str()));
  EXPECT_EQ(read(at("existing.txt")), "new");
  ASSERT_TRUE(path::SetCopyFile(at("a.txt").c_str(), at("folder").c_str()));
  EXPECT_EQ(read(at("folder/a.txt")), "new");
  ASSERT_TRUE(path::SetCopyFile(at("tree").c_str(), at("copy").c_str()));
  EXPECT_EQ(read(at("copy/sub/leaf.txt")), "leaf");

  Bridge_IF::set_errorCode(38);
  EXPECT_FALSE(path::SetCopyFile(at("missing").c_str(), at("b.txt").c_str()));
  EXPECT_EQ(last_code(), qv_error::Unexpected);
  EXPECT_FALSE(fs::exists(at("b.txt")));
}

// Mode 0 overwrites and mode 2 appends after "old". Mode 1 writes to the first free name, putting
// "(n)" before the extension: with log.txt and log(1).txt taken it writes log(2).txt, and "notes"
// becomes "notes(1)." with a trailing dot. Each case uses its own TempDir, and every other
// existing file must still read "old".
TEST_F(PathHelpers, WriteModesReplaceNumberOrAppend) {
  struct Case {
    const char* name;
    std::vector<std::string> existing;  // files holding "old"
    const char* file;
    int mode;
    const char* written;   // the file that gets the text
    const char* expected;  // its content afterwards
  } cases[] = {
      {"replace", {"log.txt"}, "log.txt", 0, "log.txt", "text"},
      {"numbered", {"log.txt", "log(1).txt"}, "log.txt", 1, "log(2).txt", "text"},
      {"numbered without extension", {"notes"}, "notes", 1, "notes(1).", "text"},
      {"numbered with a free name", {}, "log.txt", 1, "log.txt", "text"},
      {"numbered inside a subfolder", {"sub/log.txt"}, "sub/log.txt", 1, "sub/log(1).txt", "text"},
      {"append", {"log.txt"}, "log.txt", 2, "log.txt", "oldtext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fern_test::TempDir dir;
    for (const std::string& e : c.existing) {
      fs::create_directories(fs::path(dir / e).parent_path());
      std::ofstream(dir / e) << "old";
    }
    ASSERT_TRUE(path::WriteFile(dir.path().c_str(), c.file, "text", c.mode));
    EXPECT_EQ(read(dir / c.written), c.expected);
    for (const std::string& e : c.existing) {
      if (e != c.written) {
        EXPECT_EQ(read(dir / e), "old") << e;
      }
    }
  }
}

// The missing folder chain is created on demand. Mode 5 is OutOfRange. A folder used as the file,
// or a file used as the folder, cannot be opened. /dev/full opens but rejects the bytes. A null
// text is Unexpected.
TEST_F(PathHelpers, WriteCreatesTheFolderAndReportsEachFailure) {
  ASSERT_TRUE(path::WriteFile(at("new/deeper").c_str(), "a.txt", "x", 0));
  EXPECT_EQ(read(at("new/deeper/a.txt")), "x");

  fs::create_directory(at("folder"));
  write("plain", "");
  struct Case {
    const char* name;
    std::string dir;
    const char* file;
    const char* text;
    int mode;
    int code;
  } cases[] = {
      {"unknown mode", at("made"), "a.txt", "x", 5, qv_error::OutOfRange},
      {"target is a folder", dir_.path(), "folder", "x", 0, qv_error::FileOpenFailed},
      {"folder is a file", at("plain"), "a.txt", "x", 0, qv_error::FileOpenFailed},
      // The device takes the open but refuses the bytes: no success.
      {"refused write", "/dev", "full", "x", 0, qv_error::Unexpected},
      {"no text", at("made"), "b.txt", nullptr, 0, qv_error::Unexpected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(path::WriteFile(c.dir.c_str(), c.file, c.text, c.mode));
    EXPECT_EQ(last_code(), c.code);
  }
  EXPECT_TRUE(fs::is_directory(at("made")));  // created before the mode was looked at
  // None of the failing calls left a file in it.
  EXPECT_TRUE(fs::is_empty(at("made")));
}

TEST_F(PathHelpers, NumberedWriteNeverWritesThroughAnEntryThatIsAlreadyThere) {
  // A link whose target is missing cannot be read, but the name is taken: writing through it
  // would create a file wherever it points.
  fs::create_symlink(at("elsewhere/target.txt"), at("log.txt"));
  // A dangling link counts as a taken name, so mode 1 moves on to log(1).txt and leaves both the
  // link and its missing target alone.
  ASSERT_TRUE(path::WriteFile(dir_.path().c_str(), "log.txt", "text", 1));
  EXPECT_EQ(read(at("log(1).txt")), "text");
  EXPECT_FALSE(fs::exists(at("elsewhere")));
  EXPECT_TRUE(fs::is_symlink(at("log.txt")));
}

// Every line read ends with a line feed, so "a\r\nb" becomes "a\r\nb\n", and lines already ending
// in "\n" are not doubled. With size 4 only "a\r\n" fits before the terminator. Size 0 succeeds
// without writing, and an empty file gives an empty string.
TEST_F(PathHelpers, ReadEndsEveryLineWithALineFeedAndCutsAtTheBuffer) {
  struct Case {
    std::string content;
    int size;
    std::string expected;
  } cases[] = {
      {"a\r\nb", 64, "a\r\nb\n"}, {"a\r\nb", 4, "a\r\n"}, {"a\n\n", 64, "a\n\n"}, {"", 64, ""}, {"abc", 0, "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    write("in.txt", c.content);
    char buffer[64] = "#";
    ASSERT_TRUE(path::ReadFile(dir_.path().c_str(), "in.txt", buffer, c.size));
    EXPECT_EQ(std::string(buffer), c.expected);
  }
  fs::create_directory(at("folder"));
  // A missing file and a folder both fail with FileOpenFailed and keep the buffer's "#".
  for (const char* name : {"missing.txt", "folder"}) {
    char buffer[8] = "#";
    EXPECT_FALSE(path::ReadFile(dir_.path().c_str(), name, buffer, sizeof buffer)) << name;
    EXPECT_EQ(last_code(), qv_error::FileOpenFailed);
    EXPECT_STREQ(buffer, "#");
  }
}

// The part is matched case-sensitively against each name with its extension removed. So "x.ab"
// does not match "ab", while "xabz.wav" and the folder "ab" do; recursion adds sub/ab_deep.wav.
// With an empty part, the filter alone picks x.ab.
TEST_F(PathHelpers, SearchMatchesThePartInNamesWithoutExtensionThroughTheFilter) {
  for (const char* name : {"xabz.wav", "x.ab", "other.wav", "sub/ab_deep.wav"}) write(name, "");
  fs::create_directory(at("ab"));
  auto all = [](const std::string&) { return true; };
  EXPECT_EQ(sorted(path::SearchFilesInDir(dir_.path(), "ab", false, all)), sorted({at("xabz.wav"), at("ab")}));
  EXPECT_EQ(sorted(path::SearchFilesInDir(dir_.path(), "ab", true, all)),
            sorted({at("xabz.wav"), at("ab"), at("sub/ab_deep.wav")}));
  EXPECT_EQ(path::SearchFilesInDir(dir_.path(), "", false, [&](const std::string& p) { return p == at("x.ab"); }),
            std::vector<std::string>{at("x.ab")});
  EXPECT_TRUE(path::SearchFilesInDir(dir_.path(), "AB", false, all).empty());  // case counts
  EXPECT_EQ(last_code(), 0);

  // A file passed as the folder gives an empty result and NotAFolder. A null filter gives an empty
  // result and Unexpected.
  EXPECT_TRUE(path::SearchFilesInDir(at("xabz.wav"), "", false, all).empty());
  EXPECT_EQ(last_code(), qv_error::NotAFolder);
  EXPECT_TRUE(path::SearchFilesInDir(dir_.path(), "ab", false, nullptr).empty());
  EXPECT_EQ(last_code(), qv_error::Unexpected);
}

}  // namespace
