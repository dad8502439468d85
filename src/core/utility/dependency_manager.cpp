#include "core/utility/dependency_manager.h"

#include <string>

#include "core/utility/command.h"
#include "core/utility/common.h"
#include "core/utility/dialog.h"
#include "core/utility/messages.h"
#include "sdk/host/reaper_api.h"

namespace dependency_manager {

namespace {
constexpr int kMessageBoxYesNo = 4;
constexpr int kAnswerYes = 6;
}  // namespace

void assert_not_installed(const char* function_name, const char* program_name, third_plugin which) {
  if (which != SWS) return;
  qv_app::message* texts = qv_app::message_list.get();
  if (texts == nullptr) return;
  const std::string text = qv_utility::format(texts->MSG_DEPENDENCY_ERROR(), function_name != nullptr ? function_name : "",
                                              texts->SWS_PROGRAM_NAME(), texts->URL_SWS());
  // An unbound host function is never called: no dialog means no answer.
  const int answer = ShowMessageBox != nullptr ? ShowMessageBox(text.c_str(), texts->ERROR_TITLE(), kMessageBoxYesNo) : 0;
  if (answer == kAnswerYes) open_url(texts->URL_SWS());
}

void open_url(const char* address) {
  // The address is one shell word, so it can neither end the command nor start another.
  qv_utility::exec_command(qv_utility::format("open %s", qv_utility::shell_quote(address != nullptr ? address : "")));
}

}  // namespace dependency_manager
