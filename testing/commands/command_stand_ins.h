#pragma once
// Test support: stand-ins for the macOS commands the library runs ("osascript", "defaults",
// "open"), put first on PATH so that a test never reaches a real command of that name (this
// machine has an unrelated /usr/bin/open).
//
// Each stand-in appends one record per call to $FERN_COMMAND_LOG: its name and its arguments,
// each followed by a NUL byte, then the byte 0x1E. "osascript" prints $FERN_OSASCRIPT_ANSWER
// (when set) and exits with $FERN_OSASCRIPT_STATUS; "defaults" prints $FERN_DEFAULTS_ANSWER.
//
// Header-only; needs FERN_TEST_SOURCE_DIR (given to every test executable).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fern_test {

class CommandStandIns {
 public:
  static constexpr const char* kNames[] = {"osascript", "defaults", "open"};

  // Copies the stand-ins into a fresh folder (made executable there, whatever the checkout
  // did to their modes) and puts that folder first on PATH.
  CommandStandIns() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/fern_commands_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    root_ = made != nullptr ? made : "";
    bin_ = root_ + "/bin";
    log_ = root_ + "/calls.log";
    fs::create_directories(bin_);
    for (const char* name : kNames) {
      const fs::path to = fs::path(bin_) / name;
      fs::copy_file(fs::path(FERN_TEST_SOURCE_DIR) / "testing/commands" / name, to, fs::copy_options::overwrite_existing);
      fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    }
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "/usr/bin:/bin";
    ::setenv("PATH", (bin_ + ":" + saved_path_).c_str(), 1);
    ::setenv("FERN_COMMAND_LOG", log_.c_str(), 1);
    ::unsetenv("FERN_OSASCRIPT_ANSWER");
    ::unsetenv("FERN_OSASCRIPT_STATUS");
    ::unsetenv("FERN_DEFAULTS_ANSWER");
    clear_log();
  }

  ~CommandStandIns() {
    ::setenv("PATH", saved_path_.c_str(), 1);
    ::unsetenv("FERN_COMMAND_LOG");
    ::unsetenv("FERN_OSASCRIPT_ANSWER");
    ::unsetenv("FERN_OSASCRIPT_STATUS");
    ::unsetenv("FERN_DEFAULTS_ANSWER");
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

  CommandStandIns(const CommandStandIns&) = delete;
  CommandStandIns& operator=(const CommandStandIns&) = delete;

  // True when the shell finds every stand-in, and not a real command, under its name.
  bool ready() const {
    for (const char* name : kNames) {
      if (::access((bin_ + "/" + name).c_str(), X_OK) != 0) return false;
      std::FILE* p = ::popen((std::string("command -v ") + name).c_str(), "r");
      if (p == nullptr) return false;
      char line[4096] = {0};
      const bool got = std::fgets(line, sizeof line, p) != nullptr;
      ::pclose(p);
      std::string found = got ? line : "";
      while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
      if (found != bin_ + "/" + name) return false;
    }
    return true;
  }

  void answer_osascript(const std::string& text, int status = 0) const {
    ::setenv("FERN_OSASCRIPT_ANSWER", text.c_str(), 1);
    ::setenv("FERN_OSASCRIPT_STATUS", std::to_string(status).c_str(), 1);
  }
  // osascript prints nothing and exits with `status`.
  void silent_osascript(int status) const {
    ::unsetenv("FERN_OSASCRIPT_ANSWER");
    ::setenv("FERN_OSASCRIPT_STATUS", std::to_string(status).c_str(), 1);
  }
  void answer_defaults(const std::string& text) const { ::setenv("FERN_DEFAULTS_ANSWER", text.c_str(), 1); }

  // Every recorded call in order: name first, then the arguments.
  std::vector<std::vector<std::string>> calls() const {
    std::ifstream in(log_, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> current;
    std::string word;
    for (char c : all) {
      if (c == '\0') {
        current.push_back(word);
        word.clear();
      } else if (c == '\036') {
        records.push_back(current);
        current.clear();
      } else {
        word += c;
      }
    }
    return records;
  }

  void clear_log() const { std::ofstream(log_, std::ios::binary | std::ios::trunc); }

  const std::string& bin() const { return bin_; }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::string bin_;
  std::string log_;
  std::string saved_path_;
};

}  // namespace fern_test
