// Caller buffers, formatting, environment, text, number, Base64 and file helpers of qv_utility.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/utility/common.h"

namespace fs = std::filesystem;
using Pieces = std::vector<std::string>;

namespace {

// The size counts the whole buffer including the terminator. Zero or negative sizes write nothing,
// 1 leaves only the terminator, and 4 keeps three bytes of "abcdef".
TEST(CallerBuffer, CopiesAtMostSizeMinusOneBytes) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  qv_utility::strcpy(buf, 0, "abc");
  qv_utility::strcpy(buf, -5, "abc");
  EXPECT_EQ(buf[0], 'x');
  qv_utility::strcpy(buf, 1, "abc");
  EXPECT_STREQ(buf, "");
  qv_utility::strcpy(buf, 4, "abcdef");
  EXPECT_STREQ(buf, "abc");
  qv_utility::strcpy(buf, 3, "\xC3\xA9z");  // cut inside a UTF-8 character, by bytes
  EXPECT_EQ(std::strlen(buf), 2u);
  qv_utility::strcpy(buf, 8, std::string("ab\0cd", 5));
  EXPECT_STREQ(buf, "ab");
}

// Through get_env, an empty value and an unset variable cannot be told apart.
TEST(Environment, UnsetAndEmptyVariablesGiveEmptyText) {
  unsetenv("FERN_TEST_UNSET");
  setenv("FERN_TEST_EMPTY", "", 1);
  setenv("FERN_TEST_SET", "v", 1);
  EXPECT_EQ(qv_utility::get_env("FERN_TEST_UNSET"), "");
  EXPECT_EQ(qv_utility::get_env("FERN_TEST_EMPTY"), "");
  EXPECT_EQ(qv_utility::get_env("FERN_TEST_SET"), "v");
}

TEST(Format, FormatsCStringsAndInts) {
  EXPECT_EQ(qv_utility::format("%s-%s", "a", "b"), "a-b");
  EXPECT_EQ(qv_utility::format("UserAuxSend%d.id", 2), "UserAuxSend2.id");
  EXPECT_EQ(qv_utility::format("no placeholder"), "no placeholder");
  // A std::string is accepted for %s as well as a C string.
  std::string s = "x";
  EXPECT_EQ(qv_utility::format("[%s]", s), "[x]");
}

TEST(Format, MeasuringErrorThrowsLengthError) {
  // A lone surrogate cannot be converted, so snprintf reports an error while measuring.
  EXPECT_THROW(qv_utility::format("%ls", L"\xD800"), std::length_error);
}

// A true result means the texts are equal, with only ASCII letters folded.
TEST(Text, CompareIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(qv_utility::Stricmp("Sound", "sOUND"));
  EXPECT_TRUE(qv_utility::Stricmp(std::string(""), std::string("")));
  EXPECT_FALSE(qv_utility::Stricmp("Sound", "Sounds"));
  EXPECT_FALSE(qv_utility::Stricmp("\xC3\xA9", "\xC3\x89"));  // é / É: not ASCII letters
  EXPECT_TRUE(qv_utility::Stricmp(std::string("ab\0x", 4), std::string("AB\0y", 4)));  // NUL ends both
}

// Each delimiter makes a cut, so n delimiters give n+1 pieces even when pieces are empty, and
// empty input gives one empty piece. An empty delimiter throws std::out_of_range.
TEST(Text, SplitKeepsEmptyPiecesAndRejectsEmptyDelimiter) {
  EXPECT_EQ(qv_utility::split("", ","), Pieces{""});
  EXPECT_EQ(qv_utility::split("a;b;", ";"), (Pieces{"a", "b", ""}));
  EXPECT_EQ(qv_utility::split("a,,b", ","), (Pieces{"a", "", "b"}));
  EXPECT_EQ(qv_utility::split(",a,", ","), (Pieces{"", "a", ""}));
  EXPECT_EQ(qv_utility::split("a::b", "::"), (Pieces{"a", "b"}));
  EXPECT_THROW(qv_utility::split("abc", ""), std::out_of_range);
}

TEST(Text, JoinAndReplace) {
  EXPECT_EQ(qv_utility::join({}, ","), "");
  EXPECT_EQ(qv_utility::join({"a"}, ","), "a");
  EXPECT_EQ(qv_utility::join({"a", "", "c"}, ", "), "a, , c");
  EXPECT_EQ(qv_utility::replace("a b c", " ", "_"), "a_b_c");
  // Matches are taken left to right without overlap: "aaa" holds one "aa" plus a trailing "a". An
  // empty search text leaves the input unchanged.
  EXPECT_EQ(qv_utility::replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(qv_utility::replace("xax", "a", "aa"), "xaax");  // inserted text is not searched again
  EXPECT_EQ(qv_utility::replace("a-b-", "-", ""), "ab");
  EXPECT_EQ(qv_utility::replace("abc", "", "x"), "abc");
}

TEST(Text, SplitExtensionAtLastDotUnlessLineBreak) {
  const struct {
    std::string in, stem, ext;
  } cases[] = {
      {"a.b.c", "a.b", "c"},          {"report.xlsx", "report", "xlsx"}, {"archive.", "archive", ""},
      {".profile", "", "profile"},    {"noext", "noext", ""},            {"/d/my.folder/notes", "/d/my", "folder/notes"},
      {"a.b\nc", "a.b\nc", ""},       {"x.y\r", "x.y\r", ""},            {"", "", ""},
      {std::string("a\0b.c", 5), std::string("a\0b", 3), "c"},
  };
  for (const auto& c : cases) {
    const auto [stem, ext] = qv_utility::split_extension(c.in);
    EXPECT_EQ(stem, c.stem) << c.in;
    EXPECT_EQ(ext, c.ext) << c.in;
    // Same answer as the regular expression it stands for.
    std::smatch m;
    // In ECMAScript the "." does not match \n or \r, so a text containing either fails regex_match
    // and must come back whole. Otherwise the greedy first group puts the cut at the last dot,
    // even one inside a folder name.
    if (std::regex_match(c.in, m, std::regex("(.*)\\.(.*)"))) {
      EXPECT_EQ(m[1].str(), stem);
      EXPECT_EQ(m[2].str(), ext);
    } else {
      EXPECT_EQ(stem, c.in);
    }
  }
}

TEST(Text, SplitExtensionOfLongTextDoesNotCrash) {
  const std::string stem(100000, 'n');
  const auto [s, e] = qv_utility::split_extension(stem + ".wav");
  EXPECT_EQ(s, stem);
  EXPECT_EQ(e, "wav");
}

// round(1.005, 2) gives 1.0 because the binary double nearest 1.005 lies just below it and no
// decimal correction is made. A negative digit count gives NaN. round_up moves toward positive
// infinity, so -1.239 becomes -1.23.
TEST(Numbers, RoundingHalvesAwayFromZeroWithoutDecimalCorrection) {
  EXPECT_EQ(qv_utility::round(2.5, 0), 3.0);
  EXPECT_EQ(qv_utility::round(-2.5, 0), -3.0);
  EXPECT_EQ(qv_utility::round(1.005, 2), 1.0);
  EXPECT_EQ(qv_utility::round(1.234, 2), 1.23);
  EXPECT_TRUE(std::isnan(qv_utility::round(12.0, -1)));
  EXPECT_EQ(qv_utility::round(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
  EXPECT_EQ(qv_utility::round_up(1.231, 2), 1.24);
  EXPECT_EQ(qv_utility::round_up(-1.239, 2), -1.23);
}

// to_dB(10) = 20 shows it takes 20·log10 of an amplitude. -6 dB maps back to 10^(-6/20) ≈ 0.501,
// and minus infinity maps to 0.
TEST(Numbers, DecibelConversions) {
  EXPECT_EQ(qv_utility::to_dB(0.0), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(qv_utility::to_dB(-1.0)));
  EXPECT_DOUBLE_EQ(qv_utility::to_dB(10.0), 20.0);
  EXPECT_NEAR(qv_utility::to_reaper_volume(-6.0), 0.5011872355810072, 1e-15);
  EXPECT_EQ(qv_utility::to_reaper_volume(-std::numeric_limits<double>::infinity()), 0.0);
}

// stob accepts only "true" and "True" exactly. try_stob ignores case, reports whether the text was
// a boolean at all, and leaves out unchanged when it was not.
TEST(Numbers, BooleanTexts) {
  EXPECT_TRUE(qv_utility::stob("true"));
  EXPECT_TRUE(qv_utility::stob("True"));
  for (const char* no : {"TRUE", "1", " true", "", "false"}) EXPECT_FALSE(qv_utility::stob(no)) << no;
  bool out = false;
  EXPECT_TRUE(qv_utility::try_stob("TRUE", out));
  EXPECT_TRUE(out);
  EXPECT_TRUE(qv_utility::try_stob("fAlSe", out));
  EXPECT_FALSE(out);
  out = true;
  EXPECT_FALSE(qv_utility::try_stob("yes", out));
  EXPECT_TRUE(out);
}

TEST(Numbers, IntegerTexts) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"42", true, 42},          {"  -7x", true, -7},         {"+3", true, 3},
               {"abc", false, 0},         {"", false, 0},              {"2147483647", true, 2147483647},
               {"2147483648", false, 0},  {"-2147483649", false, 0},   {"99999999999999999999", false, 0}};
  // Leading spaces, a sign and trailing junk are accepted; values past the int range fail. On
  // failure try_stringToInt leaves out untouched, and stringToInt gives 0.
  for (const auto& c : cases) {
    int out = -99;
    EXPECT_EQ(qv_utility::try_stringToInt(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : -99) << c.text;
    EXPECT_EQ(qv_utility::stringToInt(c.text), c.value) << c.text;
  }
}

// Switches the process to a locale whose decimal point is a comma, for the life of the object:
// an installed one, else one compiled into a temporary folder when the locale sources exist.
class CommaLocale {
 public:
  // The current locale is saved first so that use can fall back to it. Installed locales are
  // tried, then one is compiled with localedef into a temporary folder, and LOCPATH is pointed
  // there so setlocale can find it.
  CommaLocale() {
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
      if (use(name)) return;
    }
    char pattern[] = "/tmp/fern_locale_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    const std::string cmd = "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return;
    ::setenv("LOCPATH", dir_.c_str(), 1);
    use("de_DE.UTF-8");
  }
  // Restores the saved locale, removes LOCPATH and deletes any temporary folder, whether or not a
  // comma locale was made.
  ~CommaLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    ::unsetenv("LOCPATH");
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool active() const { return active_; }

 private:
  // A locale counts only if setlocale accepts it and its decimal point is a comma. Otherwise the
  // saved locale is restored, so a failed attempt changes nothing.
  bool use(const char* name) {
    active_ = std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    if (!active_) std::setlocale(LC_ALL, saved_.c_str());
    return active_;
  }
  std::string saved_;
  std::string dir_;
  bool active_ = false;
};

// Parsing takes the longest leading number, so the "dB" unit is ignored and "1,5" stops at the
// comma. out stays unchanged when there are no digits, the text is empty, or the value overflows.
TEST(Numbers, DoubleTexts) {
  double out = 7;
  EXPECT_TRUE(qv_utility::try_stringToDouble(" -2.25e1dB", out));
  EXPECT_EQ(out, -22.5);
  EXPECT_TRUE(qv_utility::try_stringToDouble("1,5", out));
  EXPECT_EQ(out, 1.0);
  out = 7;
  EXPECT_FALSE(qv_utility::try_stringToDouble("abc", out));
  EXPECT_FALSE(qv_utility::try_stringToDouble("1e999", out));
  EXPECT_FALSE(qv_utility::try_stringToDouble("", out));
  EXPECT_EQ(out, 7);
}

// Under a comma locale strtod stops at the dot, so these checks show the helpers parse with a dot
// whatever LC_NUMERIC says.
TEST(Numbers, DoubleTextsIgnoreTheProcessLocale) {
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);  // what a locale-following parse would give
  double out = 0;
  EXPECT_TRUE(qv_utility::try_stringToDouble("1.5", out));
  EXPECT_EQ(out, 1.5);
  EXPECT_TRUE(qv_utility::try_stringToDouble("1,5", out));
  EXPECT_EQ(out, 1.0);
  EXPECT_EQ(qv_utility::stringToInt("1.234"), 1);
  EXPECT_TRUE(qv_utility::stob("true"));
}

// Encoding pads to a multiple of four with '='. Decoding stops at padding or at any character
// outside the Base64 alphabet and drops a trailing lone character, so a newline ends the input
// after "ABC", and "Q" alone gives nothing.
TEST(Base64, EncodeAndDecode) {
  const unsigned char abc[] = {'A', 'B', 'C', 'D', 0xFF};
  EXPECT_EQ(qv_utility::encode_base64(abc, 0), "");
  EXPECT_EQ(qv_utility::encode_base64(abc, 1), "QQ==");
  EXPECT_EQ(qv_utility::encode_base64(abc, 2), "QUI=");
  EXPECT_EQ(qv_utility::encode_base64(abc, 3), "QUJD");
  EXPECT_EQ(qv_utility::encode_base64(abc, 5), "QUJDRP8=");
  EXPECT_EQ(qv_utility::decode_base64("QUJD"), "ABC");
  EXPECT_EQ(qv_utility::decode_base64("QUI="), "AB");
  EXPECT_EQ(qv_utility::decode_base64("QUJD\nREVG"), "ABC");
  EXPECT_EQ(qv_utility::decode_base64("Q"), "");
  EXPECT_EQ(qv_utility::decode_base64(""), "");
  EXPECT_EQ(qv_utility::decode_base64("QUJDRP8="), std::string("ABCD\xFF", 5));
  EXPECT_EQ(qv_utility::decode_base64("QU\xC3\xA9JD"), std::string(1, 'A'));  // non-ASCII ends the input
  EXPECT_TRUE(is_base64('+'));
  EXPECT_FALSE(is_base64('='));
  EXPECT_FALSE(is_base64(0xE9));
}

// Only the structure is checked: the lead byte sets the length and the continuation bytes must
// follow. Truncated or interrupted sequences, stray continuation bytes and five-byte leads are
// rejected.
TEST(Utf8, ValidityCheck) {
  EXPECT_TRUE(qv_utility::is_valid_utf8(""));
  EXPECT_TRUE(qv_utility::is_valid_utf8("plain"));
  EXPECT_TRUE(qv_utility::is_valid_utf8("\xC3\xA9"));
  EXPECT_TRUE(qv_utility::is_valid_utf8("\xE3\x81\x82\xF0\x9F\x8E\xB5"));
  EXPECT_FALSE(qv_utility::is_valid_utf8("\xC3"));
  EXPECT_FALSE(qv_utility::is_valid_utf8("\xE3\x81"));
  EXPECT_FALSE(qv_utility::is_valid_utf8("\x80"));
  EXPECT_FALSE(qv_utility::is_valid_utf8("\xF8\x88\x80\x80\x80"));
  EXPECT_FALSE(qv_utility::is_valid_utf8("\xC3\x41"));
  EXPECT_TRUE(qv_utility::is_valid_utf8(std::string("\xC0\x80", 2)));  // overlong forms are not rejected
}

// The match is exact and case-sensitive.
TEST(Lists, ContainsExactElement) {
  const std::vector<std::string> buses = {"Master", "Music"};
  EXPECT_TRUE(qv_utility::is_contain(buses, "Music"));
  EXPECT_FALSE(qv_utility::is_contain(buses, "music"));
  EXPECT_FALSE(qv_utility::is_contain(std::vector<std::string>{}, "x"));
}

// Each test gets a fresh folder from mkdtemp. TearDown restores owner permissions before
// remove_all so the folder can be entered even if a test changed them, and removal errors are
// ignored.
class FileHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fern_files_XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  void touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << "x"; }
  std::string dir_;
};

// A free name is returned unchanged. Otherwise _1, _2 and so on are tried from the original stem
// until one is free, so with "book" and "book_1" taken the result is "book_2".
TEST_F(FileHelpers, NumberingTriesNumberedNamesFromTheOriginalStem) {
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/book.xlsx"), dir_ + "/book.xlsx");
  touch("book.xlsx");
  touch("book_1.xlsx");
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/book.xlsx"), dir_ + "/book_2.xlsx");
  touch("book_2.xlsx");
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/book.xlsx"), dir_ + "/book_3.xlsx");
  // A trailing dot is lost; no extension gives stem_N.
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/new."), dir_ + "/new");
  touch("plain");
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/plain"), dir_ + "/plain_1");
}

TEST_F(FileHelpers, NumberingTakesTheExtensionFromTheFileNameOnly) {
  // A dot in a folder name is no extension: the number goes at the end of the file name,
  // where the candidate can be created, never into the folder's name.
  fs::create_directories(dir_ + "/my.folder");
  std::ofstream(dir_ + "/my.folder/notes") << "x";
  std::ofstream(dir_ + "/my.folder/book.xlsx") << "x";
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/my.folder/notes"), dir_ + "/my.folder/notes_1");
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/my.folder/book.xlsx"), dir_ + "/my.folder/book_1.xlsx");
  EXPECT_EQ(qv_utility::numbering_newFileName(dir_ + "/my.folder/free"), dir_ + "/my.folder/free");
}

TEST_F(FileHelpers, NumberingReportsFileSystemErrorsOtherThanNotFound) {
  // A name longer than the file system allows cannot be tested: that is an error, not "free".
  EXPECT_THROW(qv_utility::numbering_newFileName(dir_ + "/" + std::string(300, 'n') + ".txt"), fs::filesystem_error);
}

// A missing file is reported as in use too, since it cannot be opened for reading.
TEST_F(FileHelpers, FileInUseMeansCannotBeOpenedForReading) {
  EXPECT_TRUE(qv_utility::isFileInUse(dir_ + "/missing.xlsx"));
  touch("ok.xlsx");
  EXPECT_FALSE(qv_utility::isFileInUse(dir_ + "/ok.xlsx"));
}

}  // namespace
