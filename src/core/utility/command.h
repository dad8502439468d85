#pragma once
// The one way the library runs an operating-system command ("osascript", "defaults", "open"):
// through the shell, with its standard output read back through a pipe.
#include <cstddef>
#include <string>

namespace qv_utility {

struct CommandRun {
  bool started = false;    // the shell could be started
  int status = -1;         // what closing the pipe reported (the shell's wait status)
  std::string first_word;  // first white-space-delimited word of the output, when asked for
};

// The longest answer word kept; a longer word is cut one byte beyond this, so it can never
// equal an expected answer, and nothing more of the output is read.
constexpr size_t kMaxAnswerWord = 15;
// At most this many bytes of leading white space are skipped before the word.
constexpr size_t kMaxAnswerRead = 4096;

// Runs `command` with the shell in read mode and waits for it to end. With read_first_word,
// reads only the first word of its output, and at most kMaxAnswerWord + 1 bytes of it.
CommandRun run_command(const std::string& command, bool read_first_word);

// `text` as one shell word: in single quotes, each apostrophe written as '\''.
std::string shell_quote(const std::string& text);
// `text` as an AppleScript string literal: in double quotes, with backslash and double quote
// escaped by a backslash.
std::string applescript_quote(const std::string& text);

}  // namespace qv_utility
