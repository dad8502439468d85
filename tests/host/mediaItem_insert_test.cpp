// Inserting media files as new items with the selection kept, and reading source file names.
#include "host/mediaItem_insert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::mediaItem;
using fern_test::as_item;
using fern_test::as_track;

// Tracks t1, t2, t3; the project ends at 10 s (an item on t1); 2-second tone files.
class Insertion : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (void*& t : tracks_) t = fern_sim_add_track(nullptr);
    // This 0–10 s item on tracks_[0] puts the project end at 10 s, which the from-the-end
    // placements count from; it stays unselected unless a test selects it.
    end_ = fern_sim_add_item(tracks_[0], 0.0, 10.0);
  }
  // A 2-second tone file in the scene's folder.
  std::string tone(const std::string& name, double seconds = 2.0) {
    const std::string path = file(name);
    // An 8 kHz mono 440 Hz tone; a non-zero result means the file the test inserts was not
    // written.
    EXPECT_EQ(fern_sim_write_tone(path.c_str(), 8000, 1, seconds, 440.0, 0.5, "PCM_16"), 0);
    return path;
  }
  // A regular file that is no audio: the host inserts nothing for it.
  std::string text_file(const std::string& name) {
    const std::string path = file(name);
    // The unnamed stream writes and closes at the end of the statement, so the file exists with
    // its text before the path is returned.
    std::ofstream(path) << "not audio";
    return path;
  }
  static double start_of(MediaItem* item) { return fern_sim_get_item_value(item, "D_POSITION"); }
  static double end_of(MediaItem* item) {
    return start_of(item) + fern_sim_get_item_value(item, "D_LENGTH");
  }
  // Reads the name of the active take, which the inserting host gives the file's name.
  static const char* take_name(MediaItem* item) { return fern_sim_get_take_name(GetActiveTake(item)); }

  void* tracks_[3] = {};
  void* end_ = nullptr;
};

TEST_F(Insertion, FromTheEndTheItemStartsAfterTheProjectEndAndIsNamedAfterTheFile) {
  Bridge_IF::set_errorCode(99);
  // fromEnd 1 with 2.0 s counts from the 10 s project end, so the item starts at 12 s.
  MediaItem* item = InsertMediaTrackItemSecond(as_track(tracks_[2]), tone("hit.wav").c_str(), 1, 2.0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(GetMediaItem_Track(item), as_track(tracks_[2]));
  EXPECT_DOUBLE_EQ(start_of(item), 12.0);
  // The take name is the file name alone, without its folder.
  EXPECT_STREQ(take_name(item), "hit.wav");
}

TEST_F(Insertion, EachFormPlacesTheFileOnItsTrackAtItsTime) {
  // Selecting tracks_[0] and tracks_[1] makes selected-track index 0 resolve to tracks_[0] and
  // index 1 to tracks_[1].
  fern_sim_set_track_selected(tracks_[0], 1);
  fern_sim_set_track_selected(tracks_[1], 1);
  const std::string path = tone("a.wav");
  // The frame rows imply 30 frames per second: 45 frames is 1.5 s, 60 frames is 2.0 s, and 30
  // frames from the 10 s end is 11.0 s.
  const struct {
    const char* what;
    std::function<MediaItem*()> insert;
    int track;
    double start;
  } cases[] = {
      {"track, seconds", [&] { return InsertMediaTrackItemSecond(as_track(tracks_[1]), path.c_str(), 0, 3.5); }, 1, 3.5},
      {"track index, seconds", [&] { return InsertMediaTrackIdSecond(nullptr, 2, path.c_str(), 0, 4.0); }, 2, 4.0},
      {"selected track, seconds", [&] { return InsertMediaSelectedTrackIdSecond(nullptr, 1, path.c_str(), 0, 1.0); }, 1, 1.0},
      {"track, frames", [&] { return InsertMediaTrackItemFrame(as_track(tracks_[0]), path.c_str(), 0, 45); }, 0, 1.5},
      {"track index, frames", [&] { return InsertMediaTrackIdFrame(nullptr, 2, path.c_str(), 1, 30); }, 2, 11.0},
      {"selected track, frames", [&] { return InsertMediaSelectedTrackIdFrame(nullptr, 0, path.c_str(), 0, 60); }, 0, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MediaItem* item = c.insert();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(GetMediaItem_Track(item), as_track(tracks_[c.track]));
    EXPECT_DOUBLE_EQ(start_of(item), c.start);
    EXPECT_STREQ(take_name(item), "a.wav");
  }
}

TEST_F(Insertion, TheSelectionOfItemsAndTracksComesBackWithTheNewItem) {
  void* a = fern_sim_add_item(tracks_[1], 20.0, 1.0);
  void* b = fern_sim_add_item(tracks_[1], 22.0, 1.0);
  for (bool targetSelected : {false, true}) {
    SCOPED_TRACE(targetSelected);
    fern_sim_set_item_selected(a, 1);
    fern_sim_set_item_selected(b, 1);
    fern_sim_set_track_selected(tracks_[0], 1);
    fern_sim_set_track_selected(tracks_[1], 1);
    // The target track is tried both unselected and selected, to check that its own state comes
    // back either way.
    fern_sim_set_track_selected(tracks_[2], targetSelected);
    MediaItem* item = InsertMediaTrackItemSecond(as_track(tracks_[2]), tone("x.wav").c_str(), 0, 30.0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(fern_sim_item_selected(a));
    EXPECT_TRUE(fern_sim_item_selected(b));
    // The new item ends up selected alongside the restored a and b, while end_, unselected before,
    // stays unselected.
    EXPECT_TRUE(fern_sim_item_selected(item));
    EXPECT_FALSE(fern_sim_item_selected(end_));
    EXPECT_TRUE(fern_sim_track_selected(tracks_[0]));
    EXPECT_TRUE(fern_sim_track_selected(tracks_[1]));
    EXPECT_EQ(fern_sim_track_selected(tracks_[2]) != 0, targetSelected);
  }
}

TEST_F(Insertion, NothingInsertedGivesNullWith11AndTheSelectionBack) {
  void* a = fern_sim_add_item(tracks_[1], 20.0, 1.0);
  fern_sim_set_item_selected(a, 1);
  fern_sim_set_track_selected(tracks_[0], 1);
  const std::string text = text_file("notes.txt");
  // A text file is a regular file, so the host is asked to insert it but makes no item of it.
  EXPECT_EQ(InsertMediaTrackItemSecond(as_track(tracks_[2]), text.c_str(), 0, 1.0), nullptr);
  EXPECT_EQ(stored_code(), 11);
  EXPECT_EQ(fern_sim_count_track_items(tracks_[2]), 0);
  EXPECT_TRUE(fern_sim_item_selected(a));
  EXPECT_TRUE(fern_sim_track_selected(tracks_[0]));
  // The target track is not left selected after the failed insert.
  EXPECT_FALSE(fern_sim_track_selected(tracks_[2]));
}

TEST_F(Insertion, ATrackThatIsNotThereInsertsNothing) {
  const std::string path = tone("a.wav");
  // Clears the records after the tone is written, so the InsertMedia count holds only the three
  // cases.
  fern_sim_clear_records();
  const struct {
    const char* what;
    std::function<MediaItem*()> insert;
  } cases[] = {
      {"null track", [&] { return InsertMediaTrackItemSecond(nullptr, path.c_str(), 0, 1.0); }},
      {"track index past the last", [&] { return InsertMediaTrackIdFrame(nullptr, 3, path.c_str(), 0, 30); }},
      {"no selected track", [&] { return InsertMediaSelectedTrackIdSecond(nullptr, 0, path.c_str(), 0, 1.0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.insert(), nullptr);
    EXPECT_EQ(stored_code(), 10);
  }
  EXPECT_EQ(fern_sim_call_count("InsertMedia"), 0);
}

TEST_F(Insertion, FramesWithoutAUsableFrameRateInsertNothingAndFailWith1) {
  const std::string path = tone("a.wav");
  fern_sim_set_track_selected(tracks_[1], 1);
  fern_sim_set_edit_cursor(nullptr, 4.0);
  fern_sim_set_frame_rate(nullptr, 0.0, 0);
  fern_sim_clear_records();
  const struct {
    const char* what;
    std::function<bool()> insertsNothing;
  } cases[] = {
      {"track", [&] { return InsertMediaTrackItemFrame(as_track(tracks_[2]), path.c_str(), 0, 45) == nullptr; }},
      {"track index, from the end", [&] { return InsertMediaTrackIdFrame(nullptr, 2, path.c_str(), 1, 30) == nullptr; }},
      {"selected track", [&] { return InsertMediaSelectedTrackIdFrame(nullptr, 0, path.c_str(), 0, 60) == nullptr; }},
      {"list", [&] { return InsertMediaItems(as_track(tracks_[2]), {path, path}, 30.0, 2.0, 1).empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets 99 before each case, so the 1 checked afterwards is stored by that call.
    Bridge_IF::set_errorCode(99);
    EXPECT_TRUE(c.insertsNothing());
    EXPECT_EQ(stored_code(), 1);
  }
  EXPECT_EQ(fern_sim_call_count("InsertMedia"), 0);
  EXPECT_EQ(fern_sim_call_count("SetOnlyTrackSelected"), 0);
  // Only end_ exists, so none of the four cases left an item behind.
  EXPECT_EQ(fern_sim_count_items(nullptr), 1);
  // A failing frame form leaves both the edit cursor and the track selection as they were.
  EXPECT_EQ(fern_sim_get_edit_cursor(nullptr), 4.0);
  EXPECT_TRUE(fern_sim_track_selected(tracks_[1]));
}

TEST_F(Insertion, OutItemGoesToTheCurrentTrackAtTheCurrentCursor) {
  fern_sim_set_track_selected(tracks_[1], 1);  // the host's current track
  fern_sim_set_edit_cursor(nullptr, 4.0);
  fern_sim_set_item_selected(end_, 1);
  // With the null project, the item goes on the selected track at the 4 s edit cursor.
  MediaItem* item = InsertMediaOutItem(nullptr, tone("out.wav").c_str());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(GetMediaItem_Track(item), as_track(tracks_[1]));
  EXPECT_DOUBLE_EQ(start_of(item), 4.0);
  EXPECT_STREQ(take_name(item), "out.wav");
  EXPECT_TRUE(fern_sim_item_selected(end_));
  // Neither the track selection nor the cursor is set to place the item, so end_ stays selected as
  // well.
  EXPECT_EQ(fern_sim_call_count("SetOnlyTrackSelected"), 0);
  EXPECT_EQ(fern_sim_call_count("SetEditCurPos2"), 0);
}

TEST_F(Insertion, ListsPlaceFilesOneAfterAnotherAndSkipWhatIsNoRegularFile) {
  const std::string first = tone("first.wav", 2.0);
  const std::string second = tone("second.wav", 1.0);
  std::filesystem::create_directory(file("folder"));
  Bridge_IF::set_errorCode(99);
  const std::vector<MediaItem*> items =
      InsertMediaItems(as_track(tracks_[2]), {first, file("missing.wav"), file("folder"), second}, 1.0, 0.5, 0);
  ASSERT_EQ(items.size(), 2u);
  // Code 42 is stored here while the two tones still come back as items.
  EXPECT_EQ(stored_code(), 42);
  EXPECT_DOUBLE_EQ(start_of(items[0]), 1.0);
  // The next item starts at the previous end plus the gap: 1.0 + 2.0 + 0.5 = 3.5 s.
  EXPECT_DOUBLE_EQ(start_of(items[1]), end_of(items[0]) + 0.5);
  EXPECT_STREQ(take_name(items[1]), "second.wav");

  // An empty list gives an empty result with code 0, while a null track gives code 10.
  EXPECT_TRUE(InsertMediaItems(as_track(tracks_[2]), {}, 1.0, 0.5, 0).empty());
  EXPECT_EQ(stored_code(), 0);
  EXPECT_TRUE(InsertMediaItems(nullptr, {first}, 1.0, 0.5, 0).empty());
  EXPECT_EQ(stored_code(), 10);
}

TEST_F(Insertion, ListsInFramesCutTheStartAndCountWholeFrames) {
  // 30 fps: a 2-second file from frame 30 ends at frame 90; the next starts at 92.
  const std::vector<MediaItem*> items =
      InsertMediaItems(as_track(tracks_[2]), {tone("a.wav"), tone("b.wav")}, 30.9, 2.5, 1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(stored_code(), 0);
  // A start of 30.9 frames is cut to frame 30, which is 1.0 s.
  EXPECT_DOUBLE_EQ(start_of(items[0]), 1.0);
  // A gap of 2.5 frames counts as 2 whole frames.
  EXPECT_DOUBLE_EQ(start_of(items[1]), 92.0 / 30.0);
}

TEST_F(Insertion, AFileTheHostMakesNoItemOfKeepsThePositionForTheNext) {
  const std::string text = text_file("notes.txt");
  for (int unit : {0, 1}) {
    SCOPED_TRACE(unit);
    const std::vector<MediaItem*> items = InsertMediaItems(
        as_track(tracks_[2]), {tone("a.wav"), text, tone("b.wav")}, unit == 1 ? 30.0 : 20.0, 3.0, unit);
    ASSERT_EQ(items.size(), 3u);
    // A file the host makes no item of keeps a null element, so the result still lines up with the
    // input list.
    EXPECT_EQ(items[1], nullptr);
    // The rejected file does not move the position: in seconds a ends at 22 and b starts at 22 + 3
    // = 25; in frames a ends at frame 90 and b starts at (90 + 3) / 30.
    EXPECT_DOUBLE_EQ(start_of(items[2]), unit == 1 ? (90.0 + 3.0) / 30.0 : 25.0);
  }
}

TEST_F(Insertion, SourceNamesWithAndWithoutTheLastExtension) {
  void* item = item_with_take(tracks_[2], 0.0, 1.0, "t", tone_source("loop.take.wav", 8000, 1, 0.1));
  // The second take plays a source that has no file.
  fern_sim_add_take(item, "midi", fern_sim_fileless_source("MIDI", 0, 0.0, 1.0));
  const struct {
    int take;
    bool withoutExtension;
    // The take's own name, "t", is never returned, only the source's file name.
    const char* name;
  } cases[] = {
      {0, true, "loop.take"}, {0, false, "loop.take.wav"},
      {1, false, ""},  // a source without a file
      {2, false, ""},  // no such take
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSourceName(as_item(item), c.take, c.withoutExtension), c.name);
    // The buffer is prefilled, so an empty answer shows that it was written.
    char buffer[64] = "untouched";
    Bridge_IF::set_errorCode(99);
    // An empty name still counts as success, with code 0.
    EXPECT_TRUE(GetSourceName(as_item(item), c.take, c.withoutExtension, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, c.name);
    EXPECT_EQ(stored_code(), 0);
  }
}

TEST_F(Insertion, SourceNameBufferFormChecksTheItemAndCutsToTheBuffer) {
  void* item = item_with_take(tracks_[2], 0.0, 1.0, "t", tone_source("kick.wav", 8000, 1, 0.1));
  char buffer[8] = "xxxxxxx";
  // A size of 1 leaves room only for the terminator, so the name comes back empty.
  EXPECT_TRUE(GetSourceName(as_item(item), 0, false, buffer, 1));
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "keep");
  // A size of 0 writes nothing at all.
  EXPECT_TRUE(GetSourceName(as_item(item), 0, false, buffer, 0));
  EXPECT_STREQ(buffer, "keep");
  // A size of 5 holds "kick" and its terminator exactly.
  EXPECT_TRUE(GetSourceName(as_item(item), 0, false, buffer, 5));
  EXPECT_STREQ(buffer, "kick");
  std::strcpy(buffer, "keep");
  fern_sim_delete_item(item);
  // After the item is deleted, the call fails with code 11 and leaves the buffer as it was.
  EXPECT_FALSE(GetSourceName(as_item(item), 0, false, buffer, sizeof buffer));
  EXPECT_EQ(stored_code(), 11);
  EXPECT_STREQ(buffer, "keep");
}

}  // namespace
