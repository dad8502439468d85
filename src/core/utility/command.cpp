#include "core/utility/command.h"

#include <cstdio>

namespace qv_utility {

namespace {
// White space as the C locale knows it, whatever the process locale.
bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

CommandRun run_command(const std::string& command, bool read_first_word) {
  CommandRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  run.started = true;
  if (read_first_word) {
    // Leading white space is skipped, but only so far: the whole read stays bounded.
    size_t budget = kMaxAnswerRead;
    int c = EOF;
    while (budget-- > 0 && (c = std::fgetc(pipe)) != EOF && is_blank(c)) {
    }
    while (c != EOF && !is_blank(c)) {
      run.first_word += static_cast<char>(c);
      if (run.first_word.size() > kMaxAnswerWord) break;
      c = std::fgetc(pipe);
    }
  }
  // Closing waits for the command; output left unread is discarded with the pipe.
  run.status = ::pclose(pipe);
  return run;
}

std::string shell_quote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string applescript_quote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace qv_utility
