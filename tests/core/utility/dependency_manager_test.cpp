// The dependency dialog through the host's message box, and opening its web page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/commands/command_stand_ins.h"
#include "core/utility/dependency_manager.h"
#include "core/utility/messages.h"
#include "sdk/host/reaper_api.h"

namespace {

// Records one call to the host's message box, so a test can check the text, title and type it was
// given.
struct MessageBoxCall {
  std::string message, title;
  int type;
};
// Every faked box in one test is appended here. SetUp clears the list, so each test starts with
// none.
std::vector<MessageBoxCall> g_boxes;
// The button code every faked box returns. Tests set it before the call: 6 means "Yes" and 7 means
// "No", the same codes the dialog helpers give for those answers.
int g_answer = 0;

// Replaces the host's ShowMessageBox. It logs the call and returns the answer the test chose, so
// no real dialog appears.
int fake_show_message_box(const char* msg, const char* title, int type) {
  g_boxes.push_back({msg, title, type});
  return g_answer;
}

class DependencyDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stand_ins_.ready());
    g_boxes.clear();
    // The bound pointer is saved before it is replaced, so TearDown can restore it, even when it
    // was nullptr.
    saved_box_ = ShowMessageBox;
    ShowMessageBox = &fake_show_message_box;
    // The dialog text comes from qv_app::message_list. A test that wants Japanese replaces this
    // after SetUp, and TearDown drops it again.
    qv_app::message_list = std::make_unique<qv_app::message_en>();
  }
  void TearDown() override {
    ShowMessageBox = saved_box_;
    qv_app::message_list.reset();
  }
  // Logs the external commands the code runs instead of running them, and calls() reads them back.
  // ready() must hold before any test uses it.
  fern_test::CommandStandIns stand_ins_;
  int (*saved_box_)(const char*, const char*, int) = nullptr;
};

TEST_F(DependencyDialog, YesOpensTheWebPage) {
  g_answer = 6;
  // Answering Yes must show exactly one box and then run "open" with the SWS address.
  dependency_manager::assert_not_installed("QV_GAINSMITH_SetVolume", "KORVANE_FERN", dependency_manager::SWS);
  ASSERT_EQ(g_boxes.size(), 1u);
  qv_app::message_en en;
  // The expected text is built from the same English message object the code reads. This checks
  // how the parts are joined, not their wording.
  const std::string expected = "To use QV_GAINSMITH_SetVolume, you need to install " + std::string(en.SWS_PROGRAM_NAME()) +
                               ".\nPlease refer to the URL below for details.\n\n" + en.URL_SWS() +
                               "\n\nWould you like to open the URL?";
  EXPECT_EQ(g_boxes[0].message, expected);
  EXPECT_EQ(g_boxes[0].title, "KORVANE_FERN");
  EXPECT_EQ(g_boxes[0].type, 4);
  EXPECT_EQ(stand_ins_.calls(), (std::vector<std::vector<std::string>>{{"open", en.URL_SWS()}}));
}

TEST_F(DependencyDialog, JapaneseTextsWhenChosen) {
  // Answering No must leave the URL unopened.
  g_answer = 7;
  qv_app::message_list = std::make_unique<qv_app::message_jp>();
  dependency_manager::assert_not_installed("F", "P", dependency_manager::SWS);
  ASSERT_EQ(g_boxes.size(), 1u);
  // rfind(..., 0) == 0 checks that the message starts with the Japanese lead-in, with "F" put in
  // its place.
  EXPECT_EQ(g_boxes[0].message.rfind("Fを使用するためには", 0), 0u);
  EXPECT_NE(g_boxes[0].message.find("URLを開きますか？"), std::string::npos);
  EXPECT_TRUE(stand_ins_.calls().empty());  // No: nothing is opened
}

TEST_F(DependencyDialog, NothingForOtherPluginsOrWithoutHostOrTexts) {
  g_answer = 6;
  // A plugin value other than SWS shows no box at all.
  dependency_manager::assert_not_installed("F", "P", static_cast<dependency_manager::third_plugin>(1));
  EXPECT_TRUE(g_boxes.empty());
  // Next the host function is unbound, and after that the message list is dropped. Each call must
  // then return quietly, with no box shown and nothing opened.
  ShowMessageBox = nullptr;  // not bound: never called, nothing opened
  dependency_manager::assert_not_installed("F", "P", dependency_manager::SWS);
  ShowMessageBox = &fake_show_message_box;
  qv_app::message_list.reset();
  dependency_manager::assert_not_installed("F", "P", dependency_manager::SWS);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_TRUE(stand_ins_.calls().empty());
}

TEST_F(DependencyDialog, OpenUrlPassesTheAddressAsOneWord) {
  const std::string marker = stand_ins_.root() + "/ran";
  // The address holds a space, quotes, "&" and ";", plus a command that would create the marker
  // file if a shell read it. open_url must pass it on as one argument, and the marker must not
  // exist afterwards.
  const std::string address = "https://example.com/a b?x=1&y='2';touch " + marker;
  dependency_manager::open_url(address.c_str());
  EXPECT_EQ(stand_ins_.calls(), (std::vector<std::vector<std::string>>{{"open", address}}));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// The title, address and program name must be the same in both languages. The Japanese dependency
// format has three %s slots: function, program and address.
TEST(MessageTexts, BothLanguagesShareTitleAddressAndName) {
  qv_app::message_en en;
  qv_app::message_jp jp;
  EXPECT_STREQ(en.ERROR_TITLE(), "KORVANE_FERN");
  EXPECT_STREQ(jp.ERROR_TITLE(), "KORVANE_FERN");
  EXPECT_STREQ(en.URL_SWS(), jp.URL_SWS());
  EXPECT_STREQ(en.SWS_PROGRAM_NAME(), jp.SWS_PROGRAM_NAME());
  EXPECT_STREQ(en.MSG_FAIL_LOAD_REAPER_EXTENSION(), "Failed to load function.");
  EXPECT_STREQ(jp.MSG_FAIL_LOAD_REAPER_EXTENSION(), "関数の読み込みに失敗しました。");
  EXPECT_STREQ(jp.MSG_DEPENDENCY_ERROR(),
               "%sを使用するためには%sのインストールが必要です。\n詳細は下記URLを参照ください。\n\n%s\n\nURLを開きますか？");
}

}  // namespace
