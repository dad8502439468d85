#pragma once
// Modal dialogs through "osascript", the system language and the companion application's
// support folder. Every call blocks its caller until the command (or the user) is done.
#include <string>

namespace qv_utility {

// Button set of show_message_box; any other value shows a single OK button.
enum class WindowType : int {
  OK = 0,
  OKCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
  CancelTryContinue = 6,
};

// Icon of show_message_box; any other value shows none.
enum class WindowIcon : int {
  None = 0,
  Note = 1,     // "with icon 1"
  Caution = 2,  // "with icon 2"
  Stop = 3,     // "with icon 0"
};

// Answer codes of show_message_box.
enum AnswerCode : int {
  Answer_None = -1,
  Answer_OK = 1,
  Answer_Cancel = 2,
  Answer_Abort = 3,
  Answer_Retry = 4,
  Answer_Ignore = 5,
  Answer_Yes = 6,
  Answer_No = 7,
  Answer_Try = 10,
  Answer_Continue = 11,
};

// Shows the dialog and returns the answer code of the button pressed; -1 for no answer, an
// unknown answer, or a command that cannot be started.
int show_message_box(std::string message, std::string title, WindowType type, WindowIcon icon);
// OK-only dialogs with the companion's icon; the close status of the command, or -1.
int show_message_box_error(std::string message, std::string title);
int show_message_box_info(std::string message, std::string title);
// Yes/No dialog: 6 for Yes, 7 for anything else, -1 when the command cannot be started.
int show_message_box_info_YesNo(std::string message, std::string title);

// Runs a shell command and waits for it: 0 when it was started (whatever its exit status),
// 1 when it could not be started.
int exec_command(const std::string& command);

// 0 when the system locale is exactly "ja_JP", else 1.
int get_lang();

// $HOME/Library/Application Support/TALBURNS Bridge (relative when HOME is unset).
std::string get_qvdir();

// The companion application's icon, used by the fixed dialog forms when it exists.
extern const char* const companion_icon_path;

}  // namespace qv_utility
