// Deleting items, moving them to another track and copying them with their active take.
#include "host/mediaItem_transfer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::mediaItem;
using fern_test::as_item;

// Extends fern_test::HostTest and runs its SetUp first. Two tracks are added to the current
// project, so from_ is index 0 and to_ is index 1. from_ holds a 2.0-long item at 1.0 whose take
// has a tone_source named kick.wav.
class ItemTransfer : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    from_ = fern_sim_add_track(nullptr);
    to_ = fern_sim_add_track(nullptr);
    raw_ = item_with_take(from_, 1.0, 2.0, "kick.wav", tone_source("kick.wav", 8000, 1, 2.0));
  }
  MediaItem* item() const { return as_item(raw_); }
  void* from_ = nullptr;
  void* to_ = nullptr;
  void* raw_ = nullptr;
};

// A successful delete asks for exactly one redraw. The second call reuses the stale pointer and
// fails validation with 11.
TEST_F(ItemTransfer, DeletionRemovesTheItemOnceAndRedraws) {
  EXPECT_TRUE(DeleteMediaItem(item()));
  EXPECT_EQ(stored_code(), 0);
  EXPECT_FALSE(fern_sim_item_exists(raw_));
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 1);
  EXPECT_FALSE(DeleteMediaItem(item()));  // the handle died with the item
  EXPECT_EQ(stored_code(), 11);
}

// When the host refuses DeleteTrackMediaItem, the wrapper stores 16 and the item stays.
TEST_F(ItemTransfer, RefusedDeletionFailsWith16AndKeepsTheItem) {
  fern_sim_refuse("DeleteTrackMediaItem", 1);
  EXPECT_FALSE(DeleteMediaItem(item()));
  EXPECT_EQ(stored_code(), 16);
  EXPECT_TRUE(fern_sim_item_exists(raw_));
  EXPECT_FALSE(DeleteMedia(nullptr, 1));  // past the last item: nothing is deleted
  EXPECT_EQ(stored_code(), 11);
  fern_sim_refuse("DeleteTrackMediaItem", 0);
  // In the index form the fixture's item is track 0, item 0; with the refusal lifted it is
  // deleted, and the project has no items left.
  EXPECT_TRUE(DeleteTrackMedia(nullptr, 0, 0));
  EXPECT_EQ(fern_sim_count_items(nullptr), 0);
}

// The target is a track index in the item's project; index 1 is to_. One redraw follows the move.
TEST_F(ItemTransfer, MoveCarriesTheItemToTheTargetTrack) {
  EXPECT_TRUE(SetMediaItemMoveToTrack(item(), 1));
  EXPECT_EQ(fern_sim_count_track_items(from_), 0);
  EXPECT_EQ(fern_sim_count_track_items(to_), 1);
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 1);
  // In the track form the first track index finds the item and the last one is the target.
  EXPECT_TRUE(SetTrackMediaMoveToTrack(nullptr, 1, 0, 0));
  // Arguments (nullptr, 1, 0, 0) find item 0 on track 1 and target track 0, which moves the item
  // back to from_.
  EXPECT_EQ(fern_sim_count_track_items(from_), 1);
}

// With only two tracks, targets 2 and -1 fail with 10, and a refused MoveMediaItemToTrack fails
// with 17. The refusal is lifted at the end of its round so later rounds see a cooperative host.
TEST_F(ItemTransfer, MoveFailuresLeaveTheItemWhereItWas) {
  struct Case {
    const char* what;
    int target;
    const char* refused;
    int code;
  } cases[] = {{"no track 2", 2, nullptr, 10}, {"no track -1", -1, nullptr, 10}, {"refused", 1, "MoveMediaItemToTrack", 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused) fern_sim_refuse(c.refused, 1);
    EXPECT_FALSE(SetMediaItemMoveToTrack(item(), c.target));
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(fern_sim_count_track_items(from_), 1);
    if (c.refused) fern_sim_refuse(c.refused, 0);
  }
}

// The single item on a track.
void* only_item(void* track) { return GetTrackMediaItem(static_cast<MediaTrack*>(track), 0); }

// Indices resolve in the project that owns the item, not the current one. Index 1 is second, so
// both the copy and the move land there, giving it two items, while to_ gets none.
TEST_F(ItemTransfer, TargetTrackIndicesCountTheTracksOfTheItemsOwnProject) {
  void* other = fern_sim_add_project(nullptr);  // open, not current
  void* first = fern_sim_add_track(other);
  void* second = fern_sim_add_track(other);
  MediaItem* far = as_item(item_with_take(first, 0.0, 1.0, "far.wav"));
  EXPECT_TRUE(SetMediaItemActiveTakeCopy(far, 1, 3.0));
  EXPECT_EQ(fern_sim_count_track_items(second), 1);
  EXPECT_TRUE(SetMediaItemMoveToTrack(far, 1));
  EXPECT_EQ(fern_sim_count_track_items(second), 2);
  EXPECT_EQ(fern_sim_count_track_items(first), 0);
  EXPECT_EQ(fern_sim_count_track_items(to_), 0);  // the current project's track 1 is not it
}

// Sets each listed item and take property on the original. The copy at 7.5 on to_ must carry all
// of them plus the original 2.0 length, and its take keeps the full name "kick.wav".
TEST_F(ItemTransfer, CopyCarriesTheItemAndItsActiveTakeWithADuplicateSource) {
  const struct {
    const char* key;
    double value;
  } itemValues[] = {{"D_FADEINLEN", 0.25}, {"D_FADEOUTLEN", 0.5}, {"C_FADEINSHAPE", 2}, {"C_FADEOUTSHAPE", 3},
                    {"B_MUTE", 1},         {"B_MUTE_ACTUAL", 1},  {"B_LOOPSRC", 1},     {"C_LOCK", 1},
                    {"D_VOL", 0.5}},
    takeValues[] = {{"D_STARTOFFS", 0.125}, {"D_PAN", -0.5}, {"D_PLAYRATE", 1.5}, {"D_PITCH", 3},
                    {"B_PPITCH", 1},        {"I_CHANMODE", 2}, {"I_PITCHMODE", 65536}};
  void* take = GetActiveTake(item());
  for (const auto& v : itemValues) fern_sim_set_item_value(raw_, v.key, v.value);
  for (const auto& v : takeValues) fern_sim_set_take_value(take, v.key, v.value);
  void* source = fern_sim_get_take_source(take);
  // Counted before the copy so that exactly one extra source can be checked afterwards.
  const int sources = fern_sim_source_count();

  EXPECT_TRUE(SetMediaItemActiveTakeCopy(item(), 1, 7.5));
  EXPECT_EQ(stored_code(), 0);
  void* copy = only_item(to_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(fern_sim_get_item_value(copy, "D_POSITION"), 7.5);
  EXPECT_EQ(fern_sim_get_item_value(copy, "D_LENGTH"), 2.0);
  for (const auto& v : itemValues) EXPECT_EQ(fern_sim_get_item_value(copy, v.key), v.value) << v.key;
  void* newTake = GetActiveTake(as_item(copy));
  ASSERT_NE(newTake, nullptr);
  for (const auto& v : takeValues) EXPECT_EQ(fern_sim_get_take_value(newTake, v.key), v.value) << v.key;
  EXPECT_STREQ(fern_sim_get_take_name(newTake), "kick.wav");  // not cut at its extension

  // A duplicate of the source, not the same object; the host's placeholder source is gone.
  auto* duplicate = static_cast<PCM_source*>(fern_sim_get_take_source(newTake));
  EXPECT_NE(duplicate, source);
  EXPECT_STREQ(duplicate->GetFileName(), static_cast<PCM_source*>(source)->GetFileName());
  // The net change is the duplicate alone, and PCM_Source_Destroy runs exactly once.
  EXPECT_EQ(fern_sim_source_count(), sources + 1);
  EXPECT_EQ(fern_sim_call_count("PCM_Source_Destroy"), 1);

  // The item copied from is unchanged.
  EXPECT_EQ(fern_sim_get_item_value(raw_, "D_POSITION"), 1.0);
  // The original take still holds its own source object; the duplicate did not replace it.
  EXPECT_EQ(fern_sim_get_take_source(take), source);
  EXPECT_EQ(fern_sim_count_track_items(from_), 1);
}

TEST_F(ItemTransfer, CopyOfAnItemWithoutActiveTakeHasNoTake) {
  fern_sim_set_active_take(raw_, nullptr);
  fern_sim_set_item_value(raw_, "C_LOCK", 1);
  EXPECT_TRUE(SetMediaItemActiveTakeCopy(item(), 1, 0.0));
  void* copy = only_item(to_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(CountTakes(as_item(copy)), 0);
  EXPECT_EQ(fern_sim_get_item_value(copy, "C_LOCK"), 1.0);
  EXPECT_EQ(fern_sim_get_item_value(copy, "D_LENGTH"), 2.0);
}

TEST_F(ItemTransfer, ANewTakeKeepsTheHostsSourceWhenThereIsNothingToDuplicate) {
  // A take without a source, and a source that cannot be duplicated: in both cases the new take
  // keeps the source the host gave it, alive.
  for (bool sourceless : {true, false}) {
    SCOPED_TRACE(sourceless ? "no source" : "no duplicate");
    // The sourceless round uses a fresh item at 10.0 with a null source. The other round reuses
    // the fixture item with Duplicate refused.
    void* original = sourceless ? item_with_take(from_, 10.0, 1.0, "empty.wav", nullptr) : raw_;
    fern_sim_refuse("PCM_source::Duplicate", sourceless ? 0 : 1);
    fern_sim_clear_records();
    EXPECT_TRUE(SetMediaItemActiveTakeCopy(as_item(original), 1, 20.0));
    // Copies pile up on to_, so the last index picks this round's copy.
    void* copy = GetTrackMediaItem(fern_test::as_track(to_), fern_sim_count_track_items(to_) - 1);
    void* held = fern_sim_get_take_source(GetActiveTake(as_item(copy)));
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(fern_sim_source_alive(held));
    // Nothing is destroyed in either round, and Duplicate is tried only when a source exists.
    EXPECT_EQ(fern_sim_call_count("PCM_Source_Destroy"), 0);
    EXPECT_EQ(fern_sim_call_count("PCM_source::Duplicate"), sourceless ? 0 : 1);
  }
}

// With reading refused, the copy still succeeds and its take gets an empty name. The call count of
// 2 shows the same host function is used both to read and to write the name.
TEST_F(ItemTransfer, ANameThatCannotBeReadComesOverEmpty) {
  fern_sim_refuse_reading("GetSetMediaItemTakeInfo_String", 1);
  EXPECT_TRUE(SetMediaItemActiveTakeCopy(item(), 1, 0.0));
  EXPECT_STREQ(fern_sim_get_take_name(GetActiveTake(as_item(only_item(to_)))), "");
  EXPECT_EQ(fern_sim_call_count("GetSetMediaItemTakeInfo_String"), 2);  // read, then written
}

// Every failure must leave the total item count unchanged. So if the take cannot be added, the
// copy must not leave a new item without a take behind. A target of 5 fails with 10; a refused
// AddMediaItemToTrack or AddTakeToMediaItem fails with 1.
TEST_F(ItemTransfer, FailedCopiesLeaveTheProjectAsItWas) {
  struct Case {
    const char* what;
    int target;
    const char* refused;
    int code;
  } cases[] = {
      {"no target track", 5, nullptr, 10},
      {"no item from the host", 1, "AddMediaItemToTrack", 1},
      {"no take from the host", 1, "AddTakeToMediaItem", 1},
  };
  const int items = fern_sim_count_items(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused) fern_sim_refuse(c.refused, 1);
    EXPECT_FALSE(SetMediaItemActiveTakeCopy(item(), c.target, 0.0));
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(fern_sim_count_items(nullptr), items);
    if (c.refused) fern_sim_refuse(c.refused, 0);
  }
  // The track form: the first track index finds the item, the last one is the target.
  EXPECT_TRUE(SetTrackMediaActiveTakeCopy(nullptr, 0, 0, 1, 4.0));
  // Arguments (nullptr, 0, 0, 1, 4.0) pick track 0, item 0, target track 1 and position 4.0, so
  // the copy on to_ sits at 4.0.
  EXPECT_EQ(fern_sim_get_item_value(only_item(to_), "D_POSITION"), 4.0);
}

}  // namespace
