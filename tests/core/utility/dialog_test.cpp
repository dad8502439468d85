// Dialogs through "osascript", the system language and the companion's support folder, run
// against the stand-in commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/commands/command_stand_ins.h"
#include "core/utility/dialog.h"

namespace {

using qv_utility::WindowIcon;
using qv_utility::WindowType;

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stand_ins_.ready()); }

  // The AppleScript handed to osascript by the only call so far.
  std::string script() const {
    // Returns the script only when exactly one call was logged and it was osascript -e SCRIPT.
    // Anything else fails the test and returns "", so a test must clear the log between calls.
    const auto calls = stand_ins_.calls();
    if (calls.size() != 1 || calls[0].size() != 3 || calls[0][0] != "osascript" || calls[0][1] != "-e") {
      ADD_FAILURE() << "expected one call of osascript -e SCRIPT";
      return std::string();
    }
    return calls[0][2];
  }

  fern_test::CommandStandIns stand_ins_;
};

TEST_F(Dialogs, AnswerFormBuildsTheDocumentedScript) {
  // answer_osascript sets the button word osascript prints, and "Yes" becomes 6.
  stand_ins_.answer_osascript("Yes");
  EXPECT_EQ(qv_utility::show_message_box("Saved", "Note", WindowType::YesNo, WindowIcon::Caution), 6);
  // The script is pinned exactly, including the doubled space after "display dialog".
  EXPECT_EQ(script(),
            "set B to button returned of (display dialog  \"Saved\" with title \"Note\" "
            "buttons{\"Yes\", \"No\"} default button \"Yes\" with icon 2)");
}

// Raw numbers are cast to the enums. Types 0, 7 and -1 all give a single OK button. Icons 1 and 2
// keep their number, icon 3 gives "with icon 0", and icons 0 and 4 add no clause, leaving a space
// before ")".
TEST_F(Dialogs, ButtonSetsAndIcons) {
  const struct {
    int type;
    int icon;
    const char* clause;
  } cases[] = {
      {0, 0, "buttons{\"OK\"} default button \"OK\" "},
      {7, 4, "buttons{\"OK\"} default button \"OK\" "},
      {-1, 0, "buttons{\"OK\"} default button \"OK\" "},
      {1, 1, "buttons{\"OK\", \"Cancel\"} default button \"OK\" with icon 1"},
      {2, 3, "buttons{\"Abort\", \"Retry\", \"Ignore\"} default button \"Abort\" with icon 0"},
      {3, 0, "buttons{\"Yes\", \"No\", \"Cancel\"} default button \"Yes\" "},
      {5, 0, "buttons{\"Retry\", \"Cancel\"} default button \"Retry\" "},
      {6, 2, "buttons{\"Cancel\", \"Try\", \"Continue\"} default button \"Cancel\" with icon 2"},
  };
  for (const auto& c : cases) {
    // Clearing the log keeps script() looking at this case's single call.
    stand_ins_.clear_log();
    qv_utility::show_message_box("m", "t", static_cast<WindowType>(c.type), static_cast<WindowIcon>(c.icon));
    EXPECT_EQ(script(), std::string("set B to button returned of (display dialog  \"m\" with title \"t\" ") + c.clause + ")")
        << c.type << "/" << c.icon;
  }
}

// The printed word is matched exactly and by case, so "yes" gives -1. Any unknown, empty or
// overlong word also gives -1. Example: "Try" gives 10.
TEST_F(Dialogs, AnswerWordsMapToCodes) {
  const struct {
    const char* answer;
    int code;
  } cases[] = {{"OK", 1},  {"Cancel", 2}, {"Abort", 3}, {"Retry", 4},    {"Ignore", 5},
               {"Yes", 6}, {"No", 7},     {"Try", 10},  {"Continue", 11}, {"Maybe", -1},
               {"", -1},   {"yes", -1},   {"Continue-and-much-more-than-fifteen-bytes", -1}};
  for (const auto& c : cases) {
    stand_ins_.answer_osascript(c.answer);
    EXPECT_EQ(qv_utility::show_message_box("m", "t", WindowType::CancelTryContinue, WindowIcon::None), c.code) << c.answer;
  }
}

TEST_F(Dialogs, TextsCannotEscapeTheScriptOrTheShell) {
  const std::string marker = stand_ins_.root() + "/ran";
  const std::string message = "it's done\" & (do shell script \"touch " + marker + "\") & \"";
  const std::string title = "'; touch " + marker + "; '\\";
  stand_ins_.answer_osascript("OK");
  EXPECT_EQ(qv_utility::show_message_box(message, title, WindowType::OK, WindowIcon::None), 1);
  EXPECT_EQ(script(),
            "set B to button returned of (display dialog  \"it's done\\\" & (do shell script \\\"touch " + marker +
                "\\\") & \\\"\" with title \"'; touch " + marker + "; '\\\\\" buttons{\"OK\"} default button \"OK\" )");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(Dialogs, FixedFormsReturnTheCloseStatus) {
  // These forms read nothing (an answer printed later would meet a closed pipe).
  stand_ins_.silent_osascript(1);
  const int status = qv_utility::show_message_box_error("Failed", "Error");
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string s = script();
  // Without the companion application installed there is no icon clause.
  const bool icon = std::filesystem::is_regular_file(qv_utility::companion_icon_path);
  EXPECT_EQ(s, std::string("display dialog  \"Failed\" with title \"Error\" buttons{\"OK\"} default button \"OK\" ") +
                   (icon ? std::string("with icon POSIX file \"") + qv_utility::companion_icon_path + "\"" : ""));
  stand_ins_.silent_osascript(0);
  EXPECT_EQ(qv_utility::show_message_box_info("i", "t"), 0);
}

// Only the exact word "Yes" gives 6. "No", an empty answer or any other word gives 7, where
// show_message_box would give -1 for an unknown word.
TEST_F(Dialogs, YesNoFormGivesSixOnlyForYes) {
  stand_ins_.answer_osascript("Yes");
  EXPECT_EQ(qv_utility::show_message_box_info_YesNo("q", "t"), 6);
  const std::string s = script();
  EXPECT_EQ(s.rfind("set B to button returned of (display dialog  \"q\" with title \"t\" "
                    "buttons{\"Yes\", \"No\"} default button \"Yes\" ",
                    0),
            0u);
  // Only the prefix and the closing ")" are pinned, so the icon part may vary.
  EXPECT_EQ(s.back(), ')');
  for (const char* other : {"No", "", "Maybe"}) {
    stand_ins_.answer_osascript(other);
    EXPECT_EQ(qv_utility::show_message_box_info_YesNo("q", "t"), 7) << other;
  }
}

// get_lang gives 0 only for ja_JP once surrounding blanks and line breaks are trimmed. "ja",
// "en_JP", an empty value or a calendar suffix all give 1.
TEST_F(Dialogs, LanguageIsJapaneseOnlyForExactlyJaJP) {
  const struct {
    const char* locale;
    int lang;
  } cases[] = {{"ja_JP", 0}, {"en_JP", 1}, {"ja", 1}, {"ja_JP@calendar=japanese", 1}, {"", 1}, {"  ja_JP\n", 0}};
  for (const auto& c : cases) {
    stand_ins_.clear_log();
    stand_ins_.answer_defaults(c.locale);
    EXPECT_EQ(qv_utility::get_lang(), c.lang) << c.locale;
    // Each call runs defaults once, with exactly these arguments.
    EXPECT_EQ(stand_ins_.calls(), (std::vector<std::vector<std::string>>{{"defaults", "read", "-g", "AppleLocale"}}));
  }
}

TEST_F(Dialogs, ExecCommandIgnoresExitStatus) {
  // The result is 0 even when the command exits with 1.
  EXPECT_EQ(qv_utility::exec_command("exit 1"), 0);
  EXPECT_EQ(qv_utility::exec_command("open x"), 0);
  EXPECT_EQ(stand_ins_.calls(), (std::vector<std::vector<std::string>>{{"open", "x"}}));
}

// get_qvdir builds the folder from HOME without doubling a trailing slash. With HOME unset, the
// path is relative. HOME is put back at the end.
TEST(SupportFolder, FollowsHomeWithoutDoubledSlash) {
  const char* saved = std::getenv("HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("HOME", "/Users/ann", 1);
  EXPECT_EQ(qv_utility::get_qvdir(), "/Users/ann/Library/Application Support/TALBURNS Bridge");
  ::setenv("HOME", "/Users/ann/", 1);
  EXPECT_EQ(qv_utility::get_qvdir(), "/Users/ann/Library/Application Support/TALBURNS Bridge");
  ::unsetenv("HOME");
  EXPECT_EQ(qv_utility::get_qvdir(), "Library/Application Support/TALBURNS Bridge");
  if (saved != nullptr) ::setenv("HOME", keep.c_str(), 1);
}

}  // namespace
