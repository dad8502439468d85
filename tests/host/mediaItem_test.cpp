/*
 * Checks qv_api::mediaItem::GetMediaItemName and SetMediaItemName against a simulated host. Each
 * test resets the simulator, binds the host function table through fern_sim_get_func, and builds
 * one track holding one item whose active take is named "kick.wav". Reading returns the active
 * take's name with everything from a dot to the end of its line removed, copied within the
 * caller's buffer size. Failures return false, leave the buffer untouched and store an error code.
 * Writing stores the full name, up to 1023 bytes. TearDown unbinds the functions before resetting
 * the simulator.
 */
#include "host/mediaItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "core/errors/Bridge_IF.h"
#include "host/host_api.h"
#include "testing/host/host_sim.h"

namespace {

// A simulated host with its functions bound; one item with an active take.
class MediaItemName : public ::testing::Test {
 protected:
  // A null project adds the track to the current project. The take added last becomes the item's
  // active take, and the first test relies on that when it adds more takes.
  void SetUp() override {
    fern_sim_reset();
    host_api::bind_all(&fern_sim_get_func);
    track_ = fern_sim_add_track(nullptr);
    item_ = fern_sim_add_item(track_, 0.0, 1.0);
    take_ = fern_sim_add_take(item_, "kick.wav", nullptr);
  }
  void TearDown() override {
    host_api::bind_all(nullptr);
    fern_sim_reset();
  }
  // Simulator handles are plain void pointers; this casts the item handle to the API's MediaItem
  // type.
  MediaItem* item() const { return static_cast<MediaItem*>(item_); }
  void* track_ = nullptr;
  void* item_ = nullptr;
  void* take_ = nullptr;
};

// Prefills the buffer with '#' and returns "<failed>" on a false result; otherwise it reads up to
// the first NUL. A non-positive size still allocates one byte so data() is valid, while the size
// passed on stays as given.
std::string name_of(MediaItem* item, int size = 1024) {
  std::string buffer(static_cast<size_t>(size > 0 ? size : 1), '#');
  if (!qv_api::mediaItem::GetMediaItemName(item, buffer.data(), size)) return "<failed>";
  return buffer.c_str();
}

TEST_F(MediaItemName, RemovesTheExtensionLineByLineLikeTheRegexReplacement) {
  const char* cases[][2] = {
      {"kick.wav", "kick"},     {"a.b.c", "a"},         {".wav", ""},         {"take.", "take."},
      {"plain", "plain"},       {"", ""},               {"..", ""},           {"a..", "a"},
      {"a.b\nc.d", "a\nc"},     {"x.\ny.z", "x.\ny"},   {"a.b\r\nc", "a\r\nc"}, {"v1.2 final.wav", "v1"},
      {"\xE3\x81\x82.wav", "\xE3\x81\x82"},
  };
  // In ECMAScript '.' does not match line terminators, so this strips from the first dot to the
  // end of each line, and '+' needs at least one character after the dot. The second expectation
  // checks each row against the regex itself: "a.b\nc.d" gives "a\nc", and "take." stays whole.
  const std::regex extension("\\..+");
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    fern_sim_add_take(item_, c[0], nullptr);  // the newest take is the active one
    EXPECT_EQ(name_of(item()), c[1]);
    EXPECT_EQ(std::string(c[1]), std::regex_replace(std::string(c[0]), extension, ""));
  }
}

// The dot is at index 50000, so the expected name is the first 50000 'n's. The buffer is twice the
// name's length, so nothing is cut.
TEST_F(MediaItemName, HandlesVeryLongNamesWithoutARegexEngine) {
  std::string name(100000, 'n');
  name[50000] = '.';
  fern_sim_add_take(item_, name.c_str(), nullptr);
  std::string buffer(200000, '#');
  ASSERT_TRUE(qv_api::mediaItem::GetMediaItemName(item(), buffer.data(), static_cast<int>(buffer.size())));
  EXPECT_EQ(std::string(buffer.c_str()), std::string(50000, 'n'));
}

// With size 3 only "ki" and the terminator are written, and buffer[3] keeps its '#'. Size 0 writes
// nothing at all yet still counts as success.
TEST_F(MediaItemName, CopiesWithinTheBufferSizeAndStillSucceeds) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(qv_api::mediaItem::GetMediaItemName(item(), buffer, 3));
  EXPECT_STREQ(buffer, "ki");
  EXPECT_EQ(buffer[3], '#');
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(qv_api::mediaItem::GetMediaItemName(item(), buffer, 0));
  EXPECT_EQ(buffer[0], '#');
}

// 38 is only a nonzero preset; a successful read must reset the stored code to 0.
TEST_F(MediaItemName, ClearsTheStoredCodeOnSuccess) {
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(name_of(item()), "kick");
  EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
}

// An item in another open project still counts as known. A null pointer, a deleted item and a take
// handle passed as an item all fail with 11 and leave all four bytes as '#'.
TEST_F(MediaItemName, RejectsItemsTheHostDoesNotKnowWithCode11AndLeavesTheBuffer) {
  void* other_project = fern_sim_add_project(nullptr);
  void* elsewhere = fern_sim_add_item(fern_sim_add_track(other_project), 0.0, 1.0);
  fern_sim_add_take(elsewhere, "far.wav", nullptr);
  EXPECT_EQ(name_of(static_cast<MediaItem*>(elsewhere)), "far");  // alive in another tab: known
  void* deleted = fern_sim_add_item(track_, 5.0, 1.0);
  // Deleting through the host leaves the pointer in deleted as a handle the host no longer
  // recognises.
  ASSERT_TRUE(DeleteTrackMediaItem(static_cast<MediaTrack*>(track_), static_cast<MediaItem*>(deleted)));
  for (void* item : {static_cast<void*>(nullptr), deleted, take_}) {
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_FALSE(qv_api::mediaItem::GetMediaItemName(static_cast<MediaItem*>(item), buffer, 4));
    EXPECT_EQ(Bridge_IF::last_errorCode(), 11);
    EXPECT_EQ(std::string(buffer, 4), "####");
  }
}

// Clearing the active take leaves a valid but takeless item, a separate failure with code 12.
TEST_F(MediaItemName, ItemWithoutActiveTakeFailsWithCode12) {
  fern_sim_set_active_take(item_, nullptr);
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_FALSE(qv_api::mediaItem::GetMediaItemName(item(), buffer, 4));
  EXPECT_EQ(Bridge_IF::last_errorCode(), 12);
  EXPECT_EQ(std::string(buffer, 4), "####");
}

// Each round presets a nonzero code and clears the call records, so the checks see only this call.
// The name is stored with its extension, a 2000-byte name keeps its first 1023 bytes, and no
// UpdateArrange redraw is asked for.
TEST_F(MediaItemName, SettingKeepsTheExtensionAndAtMost1023Bytes) {
  struct Case {
    std::string name;
    std::string stored;
  } cases[] = {{"snare.wav", "snare.wav"}, {"", ""}, {std::string(2000, 'n'), std::string(1023, 'n')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    Bridge_IF::set_errorCode(38);
    fern_sim_clear_records();
    EXPECT_TRUE(qv_api::mediaItem::SetMediaItemName(item(), c.name.c_str()));
    EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
    EXPECT_EQ(std::string(fern_sim_get_take_name(take_)), c.stored);
    EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 0);
  }
  // Without an active take, setting also fails with 12.
  fern_sim_set_active_take(item_, nullptr);
  EXPECT_FALSE(qv_api::mediaItem::SetMediaItemName(item(), "x"));
  EXPECT_EQ(Bridge_IF::last_errorCode(), 12);
}

// Hiding a function and then rebinding makes the table treat it as missing. A missing ValidatePtr
// fails as an unknown item (11), and a missing GetActiveTake or GetTakeName fails with 1. Each
// function is unhidden after its round.
TEST_F(MediaItemName, UnboundHostFunctionsAreNeverCalledThrough) {
  struct Case {
    const char* hidden;
    int code;
  } cases[] = {{"ValidatePtr", 11}, {"GetActiveTake", 1}, {"GetTakeName", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden);
    fern_sim_hide(c.hidden, 1);
    host_api::bind_all(&fern_sim_get_func);
    EXPECT_EQ(name_of(item()), "<failed>");
    EXPECT_EQ(Bridge_IF::last_errorCode(), c.code);
    fern_sim_hide(c.hidden, 0);
  }
  host_api::bind_all(nullptr);  // the library used before any load
  EXPECT_EQ(name_of(item()), "<failed>");
  // With nothing bound, the result matches the missing-ValidatePtr case: code 11.
  EXPECT_EQ(Bridge_IF::last_errorCode(), 11);
}

}  // namespace
