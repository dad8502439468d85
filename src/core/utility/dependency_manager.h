#pragma once
// The dialog shown through the host when an outside extension the library needs is missing.

namespace dependency_manager {

// The outside extensions the dialog knows.
enum third_plugin : int {
  SWS = 0,
};

// For SWS: asks through the host's message box whether to open the extension's web page, and
// opens it on Yes. `program_name` is not used. Throws nothing of its own.
void assert_not_installed(const char* function_name, const char* program_name, third_plugin which);

// Opens the web page in the user's default browser.
void open_url(const char* address);

}  // namespace dependency_manager
