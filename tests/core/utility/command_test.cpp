// The command runner and the quoting of texts that go into commands.
#include <gtest/gtest.h>

#include <string>

#include "testing/commands/command_stand_ins.h"
#include "core/utility/command.h"

namespace {

TEST(Quoting, ShellWordSurvivesTheShellUnchanged) {
  fern_test::CommandStandIns stand_ins;
  ASSERT_TRUE(stand_ins.ready());
  const std::string nasty = "it's \"x\" $(touch " + stand_ins.root() + "/ran) `id` \\ ; & | \n end";
  EXPECT_EQ(qv_utility::shell_quote("plain"), "'plain'");
  // A single quote closes the quoted run, adds an escaped quote and reopens it, because nothing
  // can be escaped inside POSIX single quotes.
  EXPECT_EQ(qv_utility::shell_quote("a'b"), "'a'\\''b'");
  const auto run = qv_utility::run_command("open " + qv_utility::shell_quote(nasty), false);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.status, 0);
  const auto calls = stand_ins.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"open", nasty}));
  EXPECT_FALSE(std::filesystem::exists(stand_ins.root() + "/ran"));
}

TEST(Quoting, AppleScriptStringEscapesBackslashAndDoubleQuote) {
  EXPECT_EQ(qv_utility::applescript_quote("Saved"), "\"Saved\"");
  EXPECT_EQ(qv_utility::applescript_quote("a\"b\\c'd"), "\"a\\\"b\\\\c'd\"");
}

TEST(CommandRunner, ReadsOnlyTheFirstWordAndAtMostABoundedAmount) {
  const struct {
    const char* command;
    const char* word;
  } cases[] = {
      {"printf '  \\n\\tYes No\\n'", "Yes"},
      {"true", ""},
      {"printf 'Continue'", "Continue"},
      {"printf '%s' 123456789012345", "123456789012345"},          // 15 bytes: read whole
      {"printf '%s' 1234567890123456789012", "1234567890123456"},  // longer: cut past 15, never equal
  };
  // With true, the runner reports the first whitespace-separated word of the output. Leading
  // spaces, newlines and tabs are skipped, and empty output gives an empty word.
  for (const auto& c : cases) {
    const auto run = qv_utility::run_command(c.command, true);
    EXPECT_TRUE(run.started) << c.command;
    EXPECT_EQ(run.first_word, c.word) << c.command;
  }
  // A command that floods its output still ends: unread output goes with the pipe.
  const auto flood = qv_utility::run_command("yes Maybe | head -c 10000000", true);
  EXPECT_EQ(flood.first_word, "Maybe");
  // The output starts with more blank lines than the bounded read takes in, so the word is empty
  // even though "late" follows.
  const auto blanks = qv_utility::run_command("yes '' | head -c 100000; echo late", true);
  EXPECT_EQ(blanks.first_word, "");
}

TEST(CommandRunner, ReportsTheCloseStatus) {
  const auto run = qv_utility::run_command("exit 3", false);
  EXPECT_TRUE(run.started);
  // status is the raw wait status, so the exit code is extracted with the POSIX macros.
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 3);
}

}  // namespace
