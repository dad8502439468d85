/*
 * Defines the shared text-set pointer and the texts of each language; the base class supplies the
 * texts that are the same in every language.
 */
#include "core/utility/messages.h"

namespace qv_app {

// Starts empty; assert_not_installed reads it through get() and shows nothing while it is null.
std::unique_ptr<message> message_list;

const char* message::URL_SWS() { return "https://www.sws-extension.org/"; }
const char* message::SWS_PROGRAM_NAME() { return "SWS/S&M Extension"; }

const char* message_jp::ERROR_TITLE() { return "KORVANE_FERN"; }
const char* message_jp::MSG_DEPENDENCY_ERROR() {
  return "%sを使用するためには%sのインストールが必要です。\n"
         "詳細は下記URLを参照ください。\n\n%s\n\nURLを開きますか？";
}
const char* message_jp::MSG_FAIL_LOAD_REAPER_EXTENSION() { return "関数の読み込みに失敗しました。"; }

const char* message_en::ERROR_TITLE() { return "KORVANE_FERN"; }
const char* message_en::MSG_DEPENDENCY_ERROR() {
  return "To use %s, you need to install %s.\n"
         "Please refer to the URL below for details.\n\n%s\n\nWould you like to open the URL?";
}
const char* message_en::MSG_FAIL_LOAD_REAPER_EXTENSION() { return "Failed to load function."; }

}  // namespace qv_app
