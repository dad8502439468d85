/*
 * Builds AppleScript "display dialog" scripts, runs them with osascript through run_command, and
 * turns the pressed button's name, read back as the first word of the output, into an AnswerCode.
 * Message and title pass through applescript_quote and the whole script through shell_quote, while
 * button and icon clauses come from fixed tables. The fixed OK and Yes/No forms add the companion
 * icon when its file exists. exec_command and get_lang use the same runner, and get_qvdir only
 * builds a path from HOME.
 */
#include "core/utility/dialog.h"

#include <filesystem>
#include <system_error>

#include "core/utility/command.h"
#include "core/utility/common.h"

namespace qv_utility {

const char* const companion_icon_path = "/Applications/TALBURNS Bridge.app/Contents/Resources/appicon.icns";

namespace {

// Each clause ends with a space so the icon clause can follow directly; WindowType::OK and every
// unknown value fall to the default.
const char* buttons_clause(WindowType type) {
  switch (static_cast<int>(type)) {
    case 1: return "buttons{\"OK\", \"Cancel\"} default button \"OK\" ";
    case 2: return "buttons{\"Abort\", \"Retry\", \"Ignore\"} default button \"Abort\" ";
    case 3: return "buttons{\"Yes\", \"No\", \"Cancel\"} default button \"Yes\" ";
    case 4: return "buttons{\"Yes\", \"No\"} default button \"Yes\" ";
    case 5: return "buttons{\"Retry\", \"Cancel\"} default button \"Retry\" ";
    case 6: return "buttons{\"Cancel\", \"Try\", \"Continue\"} default button \"Cancel\" ";
    default: return "buttons{\"OK\"} default button \"OK\" ";
  }
}

const char* icon_clause(WindowIcon icon) {
  switch (static_cast<int>(icon)) {
    case 1: return "with icon 1";
    case 2: return "with icon 2";
    case 3: return "with icon 0";
    default: return "";
  }
}

const char* const kOkOnly = "buttons{\"OK\"} default button \"OK\" ";
const char* const kYesNo = "buttons{\"Yes\", \"No\"} default button \"Yes\" ";

std::string companion_icon_clause() {
  std::error_code ec;
  // Checked on every call, with an error code, so a file-system error simply means no icon.
  if (!std::filesystem::is_regular_file(companion_icon_path, ec)) return std::string();
  return std::string("with icon POSIX file \"") + companion_icon_path + "\"";
}

// The osascript command of a dialog. Message and title are quoted as AppleScript strings and
// the whole script as one shell word, so no text can end either and run something else.
std::string dialog_command(const std::string& message, const std::string& title, const char* buttons,
                           const std::string& icon, bool answer) {
  std::string script;
  // Wrapping the dialog in this assignment makes the button's name the script's result, which
  // osascript prints, so run_command can read it as the first word.
  if (answer) script += "set B to button returned of (";
  script += "display dialog  ";
  script += applescript_quote(message);
  script += " with title ";
  script += applescript_quote(title);
  script += " ";
  script += buttons;
  script += icon;
  if (answer) script += ")";
  return "osascript -e " + shell_quote(script);
}

int answer_code(const std::string& word) {
  static const struct {
    const char* word;
    int code;
  } answers[] = {{"OK", Answer_OK},     {"Cancel", Answer_Cancel}, {"Abort", Answer_Abort},
                 {"Retry", Answer_Retry}, {"Ignore", Answer_Ignore}, {"Yes", Answer_Yes},
                 {"No", Answer_No},     {"Try", Answer_Try},       {"Continue", Answer_Continue}};
  for (const auto& a : answers) {
    // Exact, case-sensitive match on the whole word: "Yes" gives 6, while "yes" or an empty word
    // gives Answer_None.
    if (word == a.word) return a.code;
  }
  return Answer_None;
}

int fixed_dialog(const std::string& message, const std::string& title) {
  // Nothing of the output is read here, so only the close status comes back.
  const CommandRun run = run_command(dialog_command(message, title, kOkOnly, companion_icon_clause(), false), false);
  return run.started ? run.status : -1;
}

}  // namespace

int show_message_box(std::string message, std::string title, WindowType type, WindowIcon icon) {
  const CommandRun run = run_command(dialog_command(message, title, buttons_clause(type), icon_clause(icon), true), true);
  if (!run.started) return Answer_None;
  return answer_code(run.first_word);
}

int show_message_box_error(std::string message, std::string title) { return fixed_dialog(message, title); }

int show_message_box_info(std::string message, std::string title) { return fixed_dialog(message, title); }

int show_message_box_info_YesNo(std::string message, std::string title) {
  const CommandRun run = run_command(dialog_command(message, title, kYesNo, companion_icon_clause(), true), true);
  if (!run.started) return Answer_None;
  // Any word but "Yes", including no output at all, counts as No.
  return run.first_word == "Yes" ? Answer_Yes : Answer_No;
}

// The command's own exit status is discarded; only whether the shell started decides the result.
int exec_command(const std::string& command) { return run_command(command, false).started ? 0 : 1; }

int get_lang() {
  const CommandRun run = run_command("defaults read -g AppleLocale", true);
  // Only the first word is compared, so "en_US" or an empty read gives 1.
  return run.started && run.first_word == "ja_JP" ? 0 : 1;
}

std::string get_qvdir() {
  std::string dir = get_env("HOME");
  // A slash is added only when HOME lacks one, so "/Users/x" and "/Users/x/" give the same folder.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir += "Library/Application Support/TALBURNS Bridge";
  return dir;
}

}  // namespace qv_utility
