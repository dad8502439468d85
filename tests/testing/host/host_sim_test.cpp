// The host simulator as a product of its own: the scene API, the host functions it offers
// through the plug-in record, its records and its injected behaviour.
#include "testing/host/host_sim.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "sdk/host/reaper_api.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the simulator tests. Each test starts from an empty scene with the host functions
// bound to the simulator, and ends with them unbound and the scene dropped, so no test's objects,
// records or refusals reach the next one.
class HostSim : public ::testing::Test {
 protected:
  // The reset comes before binding, so every test starts with no tracks, items, records or
  // refusals. Binding through fern_sim_get_func is what makes the direct calls below, such as
  // CountMediaItems, reach the simulator.
  void SetUp() override {
    fern_sim_reset();
    host_api::bind_all(&fern_sim_get_func);
  }
  // The functions are unbound first so that none of them still points into the simulator, and then
  // the reset drops the scene and every record.
  void TearDown() override {
    host_api::bind_all(nullptr);
    fern_sim_reset();
  }
};

// These only cast the simulator's untyped handles to the API's types, so they can be compared with
// what the API returns. They check nothing.
MediaItem* item(void* p) { return static_cast<MediaItem*>(p); }
MediaTrack* track(void* p) { return static_cast<MediaTrack*>(p); }

// GetFunc in the plug-in record gives the same pointer as fern_sim_get_func and null for an
// unknown name. Once a name is hidden, it gives null for that name too.
TEST_F(HostSim, RecordLooksUpFunctionsByNameAndOnlyItsOwn) {
  auto* record = static_cast<reaper_plugin_info_t*>(fern_sim_plugin_info());
  ASSERT_NE(record->GetFunc, nullptr);
  EXPECT_EQ(record->GetFunc("ValidatePtr"), fern_sim_get_func("ValidatePtr"));
  EXPECT_NE(record->GetFunc("ValidatePtr"), nullptr);
  EXPECT_EQ(record->GetFunc("NoSuchHostFunction"), nullptr);
  // The simulator's functions are its own, never the library's globals of the same name.
  EXPECT_NE(record->GetFunc("ValidatePtr"), static_cast<void*>(&ValidatePtr));
  // Hiding with 1 is how a test plays a host that lacks a function.
  fern_sim_hide("ValidatePtr", 1);
  EXPECT_EQ(record->GetFunc("ValidatePtr"), nullptr);
}

// Project order goes track by track, and by position within a track; items with equal starts keep
// the order they were added in. Here t1 gives early (1.0), same (1.0), late (5.0), then t2's item,
// so index 4 and index -1 are past either end.
TEST_F(HostSim, ItemsCountTrackByTrackInPositionOrder) {
  void* t1 = fern_sim_add_track(nullptr);
  void* t2 = fern_sim_add_track(nullptr);
  void* late = fern_sim_add_item(t1, 5.0, 1.0);
  void* early = fern_sim_add_item(t1, 1.0, 1.0);
  void* same = fern_sim_add_item(t1, 1.0, 2.0);  // same start: after the earlier one
  void* second_track = fern_sim_add_item(t2, 0.0, 1.0);
  EXPECT_EQ(CountMediaItems(nullptr), 4);
  EXPECT_EQ(GetMediaItem(nullptr, 0), item(early));
  EXPECT_EQ(GetMediaItem(nullptr, 1), item(same));
  EXPECT_EQ(GetMediaItem(nullptr, 2), item(late));
  EXPECT_EQ(GetMediaItem(nullptr, 3), item(second_track));
  EXPECT_EQ(GetMediaItem(nullptr, 4), nullptr);
  EXPECT_EQ(GetMediaItem(nullptr, -1), nullptr);
  // Inside one track the index counts only that track's items: index 2 of t1 is late.
  EXPECT_EQ(GetTrackMediaItem(track(t1), 2), item(late));
  EXPECT_EQ(GetMediaItem_Track(item(second_track)), track(t2));

  // Selected items follow the same project order, so late on t1 comes before second_track on t2.
  fern_sim_set_item_selected(late, 1);
  fern_sim_set_item_selected(second_track, 1);
  EXPECT_EQ(CountSelectedMediaItems(nullptr), 2);
  EXPECT_EQ(GetSelectedMediaItem(nullptr, 0), item(late));
  EXPECT_EQ(GetSelectedMediaItem(nullptr, 1), item(second_track));
  EXPECT_EQ(GetSelectedMediaItem(nullptr, 2), nullptr);

  // Moving late to 0.5 puts it ahead of early at 1.0, so the order follows the current positions.
  ASSERT_TRUE(SetMediaItemInfo_Value(item(late), "D_POSITION", 0.5));
  EXPECT_EQ(GetMediaItem(nullptr, 0), item(late));
}

// A null project means the current tab. An added project does not become current, so here lands in
// the first tab. EnumProjects(1) gives the second tab and writes its file name, EnumProjects(-1)
// gives the current tab, and SelectProjectInstance changes which tab null means.
TEST_F(HostSim, ProjectArgumentsMeanTheCurrentTabWhenNull) {
  void* other = fern_sim_add_project("/tmp/other.rpp");
  void* here = fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, 1.0);
  void* there = fern_sim_add_item(fern_sim_add_track(other), 0.0, 1.0);
  EXPECT_EQ(GetMediaItem(nullptr, 0), item(here));
  EXPECT_EQ(GetMediaItem(static_cast<ReaProject*>(other), 0), item(there));
  EXPECT_EQ(GetItemProjectContext(item(there)), static_cast<ReaProject*>(other));
  char file[64];
  EXPECT_EQ(EnumProjects(1, file, sizeof file), static_cast<ReaProject*>(other));
  EXPECT_STREQ(file, "/tmp/other.rpp");
  EXPECT_EQ(EnumProjects(-1, nullptr, 0), static_cast<ReaProject*>(fern_sim_current_project()));
  SelectProjectInstance(static_cast<ReaProject*>(other));
  EXPECT_EQ(GetMediaItem(nullptr, 0), item(there));
}

// ValidatePtr is true only for a live object of the named type, in any open tab. A null pointer,
// or a live object under another type name, is false.
TEST_F(HostSim, ValidatePtrKnowsLiveObjectsOfEveryOpenProjectByType) {
  void* t = fern_sim_add_track(nullptr);
  void* i = fern_sim_add_item(t, 0.0, 1.0);
  void* k = fern_sim_add_take(i, "a.wav", nullptr);
  void* elsewhere = fern_sim_add_item(fern_sim_add_track(fern_sim_add_project(nullptr)), 0.0, 1.0);
  EXPECT_TRUE(ValidatePtr(i, "MediaItem*"));
  EXPECT_TRUE(ValidatePtr(t, "MediaTrack*"));
  EXPECT_TRUE(ValidatePtr(k, "MediaItem_Take*"));
  EXPECT_TRUE(ValidatePtr(fern_sim_current_project(), "ReaProject*"));
  EXPECT_FALSE(ValidatePtr(i, "MediaTrack*"));
  EXPECT_FALSE(ValidatePtr(k, "MediaItem*"));
  EXPECT_FALSE(ValidatePtr(nullptr, "MediaItem*"));
  EXPECT_TRUE(ValidatePtr(elsewhere, "MediaItem*"));  // alive in a tab that is not current
  EXPECT_FALSE(ValidatePtr(elsewhere, "MediaTrack*"));
  // Deleting an item also ends its takes, so both the item and its take then fail the check.
  ASSERT_TRUE(DeleteTrackMediaItem(track(t), item(i)));
  EXPECT_FALSE(ValidatePtr(i, "MediaItem*"));
  EXPECT_FALSE(ValidatePtr(k, "MediaItem_Take*"));
  EXPECT_EQ(CountMediaItems(nullptr), 0);
}

// An item with no takes has no active take. Each added take becomes the active one, index -1 gives
// the active take, and a null take has a null name.
TEST_F(HostSim, TakesAnswerActiveTakeAndName) {
  void* i = fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, 1.0);
  EXPECT_EQ(GetActiveTake(item(i)), nullptr);
  void* first = fern_sim_add_take(i, "first.wav", nullptr);
  void* second = fern_sim_add_take(i, "second.wav", nullptr);
  EXPECT_EQ(GetActiveTake(item(i)), static_cast<MediaItem_Take*>(second));
  EXPECT_STREQ(GetTakeName(static_cast<MediaItem_Take*>(first)), "first.wav");
  EXPECT_EQ(CountTakes(item(i)), 2);
  EXPECT_EQ(GetMediaItemTake(item(i), -1), static_cast<MediaItem_Take*>(second));
  fern_sim_set_active_take(i, first);
  EXPECT_EQ(GetActiveTake(item(i)), static_cast<MediaItem_Take*>(first));
  EXPECT_EQ(GetTakeName(nullptr), nullptr);
}

// A plain key stores its value in the registry, even a null value: APIdef_QV_X stays, so the size
// ends at 1. A key starting with '-' removes an entry and gives 1 once, then 0. Every call is
// recorded in order, the failed removal included, so there are 4 records and index 4 is past the
// end.
TEST_F(HostSim, PluginRegisterIsRecordedAndKeepsARegistry) {
  int payload = 0;
  EXPECT_EQ(plugin_register("API_QV_X", &payload), 1);
  EXPECT_EQ(plugin_register("APIdef_QV_X", nullptr), 1);
  EXPECT_EQ(fern_sim_registered("API_QV_X"), &payload);
  EXPECT_EQ(plugin_register("-API_QV_X", &payload), 1);
  EXPECT_EQ(plugin_register("-API_QV_X", &payload), 0);  // nothing left to remove
  EXPECT_EQ(fern_sim_registered("API_QV_X"), nullptr);
  EXPECT_EQ(fern_sim_registry_size(), 1);
  ASSERT_EQ(fern_sim_register_count(), 4);
  EXPECT_STREQ(fern_sim_register_key(2), "-API_QV_X");
  EXPECT_EQ(fern_sim_register_value(0), &payload);
  EXPECT_EQ(fern_sim_register_key(4), nullptr);
}

// By default a type-4 box is answered 7 and a type-0 box 1. Setting the answer to 6 changes what
// the later type-4 box returns. Boxes, console lines and call counts are each recorded in call
// order.
TEST_F(HostSim, DialogsAreRecordedAndAnsweredNoByDefault) {
  EXPECT_EQ(ShowMessageBox("Install?", "Error", 4), 7);
  EXPECT_EQ(ShowMessageBox("Done", "Info", 0), 1);
  fern_sim_set_message_box_answer(6);
  EXPECT_EQ(ShowMessageBox("Again?", "Error", 4), 6);
  ASSERT_EQ(fern_sim_message_box_count(), 3);
  EXPECT_STREQ(fern_sim_message_box_text(0), "Install?");
  EXPECT_STREQ(fern_sim_message_box_title(0), "Error");
  EXPECT_EQ(fern_sim_message_box_type(0), 4);
  ShowConsoleMsg("line 1\n");
  ShowConsoleMsg("line 2\n");
  ASSERT_EQ(fern_sim_console_count(), 2);
  EXPECT_STREQ(fern_sim_console_text(1), "line 2\n");
  EXPECT_EQ(fern_sim_call_count("ShowMessageBox"), 3);
}

// A refused function returns failure and leaves the scene as it was. D_VOL keeps its default of
// 1.0, and the item stays on t. Lifting a refusal with 0 restores that one function, and an
// unknown parameter name still fails.
TEST_F(HostSim, RefusedOperationsFailAndChangeNothing) {
  void* t = fern_sim_add_track(nullptr);
  void* i = fern_sim_add_item(t, 2.0, 1.0);
  void* k = fern_sim_add_take(i, "a.wav", nullptr);
  fern_sim_refuse("SetMediaItemInfo_Value", 1);
  fern_sim_refuse("SetMediaItemTakeInfo_Value", 1);
  fern_sim_refuse("DeleteTrackMediaItem", 1);
  fern_sim_refuse("MoveMediaItemToTrack", 1);
  EXPECT_FALSE(SetMediaItemInfo_Value(item(i), "D_VOL", 0.5));
  EXPECT_DOUBLE_EQ(GetMediaItemInfo_Value(item(i), "D_VOL"), 1.0);
  EXPECT_FALSE(SetMediaItemTakeInfo_Value(static_cast<MediaItem_Take*>(k), "D_PITCH", 2.0));
  EXPECT_FALSE(DeleteTrackMediaItem(track(t), item(i)));
  EXPECT_FALSE(MoveMediaItemToTrack(item(i), track(fern_sim_add_track(nullptr))));
  EXPECT_EQ(CountTrackMediaItems(track(t)), 1);
  fern_sim_refuse("SetMediaItemInfo_Value", 0);
  EXPECT_TRUE(SetMediaItemInfo_Value(item(i), "D_VOL", 0.5));
  EXPECT_FALSE(SetMediaItemInfo_Value(item(i), "NOT_A_PARAMETER", 1.0));
}

// A unique folder under /tmp made by mkdtemp. It is removed, with its contents, when the object
// goes out of scope.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/fern_sim_XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing in a destructor.
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Each case writes a tone with libsndfile's subtype name, opens it as a source, and checks its
// channels, rate, type name, bits per sample, length and file name against what was written.
TEST_F(HostSim, AudioFileSourcesReportTheFormatLibsndfileReads) {
  TempDir dir;
  struct Case {
    const char* file;
    const char* subtype;
    int rate;
    int channels;
    double seconds;
    const char* type;
    int bits;
  } cases[] = {
      {"a.wav", "PCM_16", 48000, 2, 0.5, "WAVE", 16},  {"b.wav", "PCM_24", 44100, 1, 1.0, "WAVE", 24},
      {"c.wav", "FLOAT", 96000, 6, 0.25, "WAVE", 32},  {"d.aiff", "PCM_16", 22050, 1, 0.1, "AIFF", 16},
      {"e.flac", "PCM_24", 48000, 2, 0.2, "FLAC", 24}, {"f.wav", "DOUBLE", 8000, 1, 0.5, "WAVE", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir.file(c.file);
    // The arguments are rate, channels, seconds, a 440 Hz frequency, amplitude 0.5 and the
    // subtype; 0 means the file was written.
    ASSERT_EQ(fern_sim_write_tone(path.c_str(), c.rate, c.channels, c.seconds, 440.0, 0.5, c.subtype), 0);
    auto* source = static_cast<PCM_source*>(fern_sim_open_source(path.c_str()));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(GetMediaSourceNumChannels(source), c.channels);
    EXPECT_EQ(GetMediaSourceSampleRate(source), c.rate);
    char type[16];
    GetMediaSourceType(source, type, sizeof type);
    EXPECT_STREQ(type, c.type);
    EXPECT_EQ(source->GetBitsPerSample(), c.bits);
    // The tolerance is one frame: d.aiff is 0.1 s at 22050 Hz, or 2205 frames, so it may be off by
    // about 45 µs.
    EXPECT_NEAR(source->GetLength(), c.seconds, 1.0 / c.rate);
    EXPECT_EQ(fern_sim_source_length(source), source->GetLength());
    EXPECT_STREQ(source->GetFileName(), path.c_str());
  }
  // A file that cannot be opened gives no source, and a null source has length 0.
  EXPECT_EQ(fern_sim_open_source(dir.file("missing.wav").c_str()), nullptr);
  EXPECT_EQ(fern_sim_source_length(nullptr), 0.0);
}

// A fileless MIDI source has no file name and 0 bits. Duplicate makes a second source, which the
// simulator counts and ValidatePtr accepts.
TEST_F(HostSim, SourcesLiveUntilDestroyedAndDuplicatesAreTheHostsToo) {
  void* i = fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, 1.0);
  auto* midi = static_cast<PCM_source*>(fern_sim_fileless_source("MIDI", 1, 44100.0, 2.0));
  auto* take = static_cast<MediaItem_Take*>(fern_sim_add_take(i, "m", midi));
  EXPECT_EQ(GetMediaItemTake_Source(take), midi);
  EXPECT_EQ(midi->GetFileName(), nullptr);
  EXPECT_EQ(midi->GetBitsPerSample(), 0);
  PCM_source* copy = midi->Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, midi);
  EXPECT_EQ(fern_sim_source_count(), 2);
  EXPECT_TRUE(ValidatePtr(copy, "PCM_source*"));
  GetSetMediaItemTakeInfo(take, "P_SOURCE", copy);
  EXPECT_EQ(GetMediaItemTake_Source(take), copy);
  EXPECT_TRUE(fern_sim_source_alive(midi));  // replacing a take's source does not destroy it
  // Only PCM_Source_Destroy ends a source; the count drops from 2 to 1.
  PCM_Source_Destroy(midi);
  EXPECT_FALSE(fern_sim_source_alive(midi));
  EXPECT_EQ(fern_sim_source_count(), 1);
}

// A refused addition returns null and adds nothing, and a refused Duplicate still counts as a
// call.
TEST_F(HostSim, AdditionsAndDuplicatesCanBeRefusedAndTakeNameReadsFail) {
  void* t = fern_sim_add_track(nullptr);
  void* i = fern_sim_add_item(t, 0.0, 1.0);
  auto* take = static_cast<MediaItem_Take*>(fern_sim_add_take(i, "kick.wav", nullptr));
  auto* source = static_cast<PCM_source*>(fern_sim_fileless_source("MIDI", 1, 44100.0, 1.0));
  fern_sim_refuse("AddMediaItemToTrack", 1);
  fern_sim_refuse("AddTakeToMediaItem", 1);
  fern_sim_refuse("PCM_source::Duplicate", 1);
  EXPECT_EQ(AddMediaItemToTrack(track(t)), nullptr);
  EXPECT_EQ(AddTakeToMediaItem(item(i)), nullptr);
  EXPECT_EQ(source->Duplicate(), nullptr);
  EXPECT_EQ(CountTrackMediaItems(track(t)), 1);
  EXPECT_EQ(CountTakes(item(i)), 1);
  EXPECT_EQ(fern_sim_source_count(), 1);
  EXPECT_EQ(fern_sim_call_count("PCM_source::Duplicate"), 1);

  char name[1024] = "unchanged";
  // Refusing reads touches only reads: a read fails and leaves the buffer as it was, while a write
  // with the same call still succeeds.
  fern_sim_refuse_reading("GetSetMediaItemTakeInfo_String", 1);
  EXPECT_FALSE(GetSetMediaItemTakeInfo_String(take, "P_NAME", name, false));
  EXPECT_STREQ(name, "unchanged");
  EXPECT_TRUE(GetSetMediaItemTakeInfo_String(take, "P_NAME", name, true));  // writes still work
  fern_sim_refuse_reading("GetSetMediaItemTakeInfo_String", 0);
  EXPECT_TRUE(GetSetMediaItemTakeInfo_String(take, "P_NAME", name, false));
  // The read gives the name written at the write above, not kick.wav.
  EXPECT_STREQ(name, "unchanged");

  // After the reset nothing is refused, and a new item from AddMediaItemToTrack has length 0 and
  // accepts a take.
  fern_sim_reset();
  t = fern_sim_add_track(nullptr);
  MediaItem* added = AddMediaItemToTrack(track(t));
  ASSERT_NE(added, nullptr);  // nothing is refused after a reset
  EXPECT_EQ(GetMediaItemInfo_Value(added, "D_LENGTH"), 0.0);
  EXPECT_NE(AddTakeToMediaItem(added), nullptr);
}

TEST_F(HostSim, TakePeaksComeFromTheSamplesTheTakePlays) {
  TempDir dir;
  // Stereo at 1000 frames per second: frame k holds (k / 10, -k / 100) on its two channels.
  std::vector<double> samples;
  // Frames are interleaved: left k/10, right -k/100, for frames 0 to 9.
  for (int k = 0; k < 10; ++k) {
    samples.push_back(k / 10.0);
    samples.push_back(-k / 100.0);
  }
  const std::string path = dir.file("ramp.wav");
  // Ten frames at 1000 per second, as doubles: 10 ms of audio.
  ASSERT_EQ(fern_sim_write_samples(path.c_str(), 1000, 2, samples.data(), 10, "DOUBLE"), 0);
  void* i = fern_sim_add_item(fern_sim_add_track(nullptr), 2.0, 1.0);
  auto* take = static_cast<MediaItem_Take*>(fern_sim_add_take(i, "ramp", fern_sim_open_source(path.c_str())));
  // An offset of 3 ms at 1000 frames per second starts the take at frame 3.
  fern_sim_set_take_value(take, "D_STARTOFFS", 0.003);
  fern_sim_set_take_value(take, "D_PLAYRATE", 2.0);
  // From the item start at double speed, each peak covers two source frames from frame 3 on:
  // 3-4, 5-6, 7-8, 9, then the audio has ended.
  std::vector<double> buf(3 * 6, -1.0);
  // 1000 peaks per second from time 2.0, the item start, with 1 channel, 6 peaks and a nonzero
  // extra type. The buffer leaves room for a maximum block, a minimum block and an extra block.
  // The low 20 bits count the peaks that hold audio (4), and the extra type adds the 0x1000000
  // flag.
  const int answer = GetMediaItemTake_Peaks(take, 1000.0, 2.0, 1, 6, 115, buf.data());
  EXPECT_EQ(answer & 0xFFFFF, 4);
  EXPECT_EQ(answer & ~0xFFFFF, 0x1000000);
  // With one channel both source channels fold together: frames 3 and 4 give a maximum of 0.4
  // (left) and a minimum of -0.04 (right). Peaks after the audio ends keep the buffer's -1.0.
  const double maxima[] = {0.4, 0.6, 0.8, 0.9, -1.0, -1.0};  // one channel: both source channels
  const double minima[] = {-0.04, -0.06, -0.08, -0.09, -1.0, -1.0};
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(buf[k], maxima[k]) << k;
    EXPECT_DOUBLE_EQ(buf[6 + k], minima[k]) << k;
  }
  // Two channels, interleaved; without extra data no flag.
  std::vector<double> two(2 * 2 * 2, 0.0);
  // Two channels come as all maxima, then all minima, each interleaved by channel. Frames 3 and 4
  // give maxima (0.4, -0.03) and minima (0.3, -0.04); frames 5 and 6 give (0.6, -0.05) and (0.5,
  // -0.06).
  EXPECT_EQ(GetMediaItemTake_Peaks(take, 1000.0, 2.0, 2, 2, 0, two.data()), 2);
  const double channels[] = {0.4, -0.03, 0.6, -0.05, 0.3, -0.04, 0.5, -0.06};
  for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(two[k], channels[k]) << k;
  // Sources without audio have no peaks.
  auto* empty = static_cast<MediaItem_Take*>(fern_sim_add_take(i, "midi", fern_sim_fileless_source("MIDI", 1, 1000, 1)));
  EXPECT_EQ(GetMediaItemTake_Peaks(empty, 1000.0, 2.0, 1, 6, 0, buf.data()), 0);
  // Each request's extra type is recorded, in call order.
  EXPECT_EQ(fern_sim_peak_request_extra_type(0), 115);
  EXPECT_EQ(fern_sim_peak_request_extra_type(1), 0);
  EXPECT_EQ(fern_sim_peak_request_extra_type(2), 0);
  EXPECT_EQ(fern_sim_peak_request_extra_type(3), -1);
  fern_sim_clear_records();
  EXPECT_EQ(fern_sim_peak_request_extra_type(0), -1);
}

// Until a play state is set, the play position reads as the edit cursor. A negative edit position
// ends up at 0, and the frame rate is 30 without drop frame until it is set.
TEST_F(HostSim, CursorsPlayStateAndFrameRate) {
  fern_sim_set_edit_cursor(nullptr, 3.0);
  fern_sim_set_play_position(nullptr, 7.0);
  EXPECT_DOUBLE_EQ(GetCursorPositionEx(nullptr), 3.0);
  EXPECT_DOUBLE_EQ(GetPlayPositionEx(nullptr), 3.0);  // stopped: the edit cursor
  fern_sim_set_play_state(1);
  EXPECT_EQ(GetPlayState(), 1);
  EXPECT_DOUBLE_EQ(GetPlayPositionEx(nullptr), 7.0);
  SetEditCurPos2(nullptr, -1.0, false, false);
  EXPECT_DOUBLE_EQ(GetCursorPositionEx(nullptr), 0.0);
  bool drop = true;
  EXPECT_DOUBLE_EQ(TimeMap_curFrameRate(nullptr, &drop), 30.0);
  EXPECT_FALSE(drop);
  fern_sim_set_frame_rate(nullptr, 29.97, 1);
  EXPECT_DOUBLE_EQ(TimeMap_curFrameRate(nullptr, &drop), 29.97);
  EXPECT_TRUE(drop);
}

// The edit cursor moves to 2.0 in every case. The play position follows only in states 1 and 2
// with seek set; state 5, state 0 and a call without seek leave it at 7.0.
TEST_F(HostSim, SeekingMovesPlaybackButNeverARecording) {
  fern_sim_set_play_position(nullptr, 7.0);
  const struct {
    int state;
    bool seek;
    double play;
  } cases[] = {{1, true, 2.0}, {2, true, 2.0}, {1, false, 7.0}, {5, true, 7.0}, {0, true, 7.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    fern_sim_set_play_position(nullptr, 7.0);
    fern_sim_set_play_state(c.state);
    SetEditCurPos2(nullptr, 2.0, true, c.seek);
    EXPECT_DOUBLE_EQ(fern_sim_get_edit_cursor(nullptr), 2.0);
    EXPECT_DOUBLE_EQ(fern_sim_get_play_position(nullptr), c.play);
  }
}

TEST_F(HostSim, InsertMediaAddsTheFileToTheCurrentTrackAtTheEditCursor) {
  TempDir dir;
  const std::string path = dir.file("hit.wav");
  ASSERT_EQ(fern_sim_write_tone(path.c_str(), 8000, 1, 1.5, 440.0, 0.5, "PCM_16"), 0);
  // The current track: the first selected one, else the first, else a new one.
  const struct {
    const char* what;
    int tracks;
    int selected;  // -1: none
    int expected;
  } cases[] = {{"no track", 0, -1, 0}, {"none selected", 3, -1, 0}, {"second and third selected", 3, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fern_sim_reset();
    std::vector<void*> tracks;
    for (int k = 0; k < c.tracks; ++k) tracks.push_back(fern_sim_add_track(nullptr));
    if (c.selected >= 0) {
      // Selecting from index c.selected to the end: in the third case tracks 1 and 2 are selected,
      // and the first selected one, index 1, gets the item.
      for (int k = c.selected; k < c.tracks; ++k) fern_sim_set_track_selected(tracks[k], 1);
    }
    // An already selected item on track 0 shows that inserting leaves only the new item selected.
    void* before = c.tracks > 0 ? fern_sim_add_item(tracks[0], 0.0, 1.0) : nullptr;
    fern_sim_set_item_selected(before, 1);
    fern_sim_set_edit_cursor(nullptr, 4.0);
    EXPECT_EQ(InsertMedia(path.c_str(), 0), 1);
    MediaItem* inserted = GetSelectedMediaItem(nullptr, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(CountSelectedMediaItems(nullptr), 1);  // only the new item is selected
    EXPECT_EQ(GetMediaItem_Track(inserted), GetTrack(nullptr, c.expected));
    EXPECT_DOUBLE_EQ(GetMediaItemInfo_Value(inserted, "D_POSITION"), 4.0);
    EXPECT_DOUBLE_EQ(GetMediaItemInfo_Value(inserted, "D_LENGTH"), 1.5);
    EXPECT_STREQ(GetTakeName(GetActiveTake(inserted)), "hit.wav");
    EXPECT_DOUBLE_EQ(fern_sim_get_edit_cursor(nullptr), 5.5);  // to the end of the new item
  }
  const int items = CountMediaItems(nullptr);
  // A missing file, or any mode but 0, returns 0 and adds no item.
  EXPECT_EQ(InsertMedia(dir.file("missing.wav").c_str(), 0), 0);
  EXPECT_EQ(InsertMedia(path.c_str(), 1), 0);  // only mode 0 is simulated
  EXPECT_EQ(CountMediaItems(nullptr), items);
}

TEST_F(HostSim, PointerPropertiesColoursAndStaleHandles) {
  void* t = fern_sim_add_track(nullptr);
  void* i = fern_sim_add_item(t, 0.0, 1.0);
  // P_PROJECT gives the project's pointer value as a double.
  const auto project = static_cast<double>(reinterpret_cast<std::uintptr_t>(fern_sim_current_project()));
  EXPECT_EQ(GetMediaItemInfo_Value(item(i), "P_PROJECT"), project);
  EXPECT_EQ(GetMediaTrackInfo_Value(track(t), "P_PROJECT"), project);
  // The first argument goes to the lowest byte: 0x12, 0x34, 0x56 gives 0x563412.
  EXPECT_EQ(ColorToNative(0x12, 0x34, 0x56), 0x563412);

  // Deleting the item does not count as a stale handle. Only a later host call given the deleted
  // handle does, so the count ends at 1, and clearing the records sets it back to 0.
  fern_sim_delete_item(i);
  EXPECT_FALSE(fern_sim_item_exists(i));
  EXPECT_EQ(fern_sim_stale_handle_count(), 0);
  SetMediaItemSelected(item(i), true);
  SetMediaItemSelected(nullptr, true);  // null is no handle, not a stale one
  EXPECT_FALSE(ValidatePtr(i, "MediaItem*"));  // the check itself never counts
  EXPECT_EQ(fern_sim_stale_handle_count(), 1);
  fern_sim_clear_records();
  EXPECT_EQ(fern_sim_stale_handle_count(), 0);
}

// A text written with set true reads back through both the API and the simulator. A key that was
// never set fails to read, a numeric set returns the new value, and a refusal makes writes fail.
TEST_F(HostSim, ProjectInfoTextsAndNumbers) {
  char buffer[4096] = "dir/out";
  EXPECT_TRUE(GetSetProjectInfo_String(nullptr, "RENDER_FILE", buffer, true));
  EXPECT_STREQ(fern_sim_get_project_info_string(nullptr, "RENDER_FILE"), "dir/out");
  buffer[0] = '\0';
  EXPECT_TRUE(GetSetProjectInfo_String(nullptr, "RENDER_FILE", buffer, false));
  EXPECT_STREQ(buffer, "dir/out");
  EXPECT_FALSE(GetSetProjectInfo_String(nullptr, "RENDER_PATTERN", buffer, false));
  EXPECT_DOUBLE_EQ(GetSetProjectInfo(nullptr, "RENDER_SRATE", 48000.0, true), 48000.0);
  EXPECT_DOUBLE_EQ(fern_sim_get_project_info(nullptr, "RENDER_SRATE"), 48000.0);
  fern_sim_refuse("GetSetProjectInfo_String", 1);
  EXPECT_FALSE(GetSetProjectInfo_String(nullptr, "RENDER_FILE", buffer, true));
}

// A read fills at most the set text size less one byte for the terminator: 4095 characters by
// default, all 6000 at 8192, and 99 at 100. A reset brings back 4095. The 8192-byte buffer is
// larger than any of these, so the limit comes from the simulator.
TEST_F(HostSim, ProjectTextsFillAtMost4095BytesUnlessATestAllowsMore) {
  const std::string text(6000, 'x');
  fern_sim_set_project_info_string(nullptr, "RENDER_FORMAT", text.c_str());
  std::vector<char> buffer(8192, '?');
  auto read = [&] {
    GetSetProjectInfo_String(nullptr, "RENDER_FORMAT", buffer.data(), false);
    return std::string(buffer.data());
  };
  EXPECT_EQ(read(), text.substr(0, 4095));
  fern_sim_set_project_text_size(8192);
  EXPECT_EQ(read(), text);
  fern_sim_set_project_text_size(100);
  EXPECT_EQ(read(), text.substr(0, 99));
  fern_sim_reset();
  fern_sim_set_project_info_string(nullptr, "RENDER_FORMAT", text.c_str());
  EXPECT_EQ(read(), text.substr(0, 4095));
}

// The reset removes the item, both register records, the console and the call counts. It also
// lifts the refusal, so the delete at the end succeeds.
TEST_F(HostSim, ResetForgetsEverything) {
  void* i = fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, 1.0);
  plugin_register("API_QV_X", i);
  ShowConsoleMsg("x");
  fern_sim_refuse("DeleteTrackMediaItem", 1);
  fern_sim_reset();
  EXPECT_FALSE(fern_sim_item_exists(i));
  EXPECT_EQ(CountMediaItems(nullptr), 0);
  EXPECT_EQ(fern_sim_register_count(), 0);
  EXPECT_EQ(fern_sim_registry_size(), 0);
  EXPECT_EQ(fern_sim_console_count(), 0);
  EXPECT_EQ(fern_sim_call_count("ShowConsoleMsg"), 0);
  void* t = fern_sim_add_track(nullptr);
  void* again = fern_sim_add_item(t, 0.0, 1.0);
  EXPECT_TRUE(DeleteTrackMediaItem(track(t), item(again)));
}

// ---- the Lua runner ---------------------------------------------------------------------

int run_script(const std::string& script_text, const std::string& args = "") {
  // The script and its output file both live in a temporary folder that is removed when the
  // function returns. The result is the runner's exit status, or -1 if it did not exit normally.
  TempDir dir;
  const std::string script = dir.file("script.lua");
  std::ofstream(script) << script_text;
  // The runner's file name comes from FERN_TEST_BINARY_DIR and FERN_TEST_VARIANT, followed by "x".
  const std::string runner =
      std::string(FERN_TEST_BINARY_DIR) + "/testing/host/host_lua_runner_" + std::to_string(FERN_TEST_VARIANT) + "x";
  // The arguments are not quoted, so the shell splits them into separate words; the output goes to
  // out.txt, not the test log.
  const std::string command = "'" + runner + "' '" + script + "' " + args + " > '" + dir.file("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The script checks the reaper table, the registrations the library's entry made, the Lua version
// for the variant passed as arg[1] (7 means Lua 5.4, anything else 5.3), the simulator's scene
// calls and arg[2].
TEST(HostLuaRunner, LoadsTheLibraryThroughItsEntryAndRunsTheScript) {
  const std::string script = R"(
    assert(type(reaper) == "table", "the host's reaper table")
    assert(host_sim.registered("API_QV_Wwise_Connect") ~= nil, "entry registered the catalogue")
    assert(host_sim.registered("APIdef_QV_SetRenderSetting") ~= nil)
    local expected = (arg[1] == "7") and "Lua 5.4" or "Lua 5.3"
    assert(_VERSION == expected, _VERSION)
    local track = host_sim.add_track(nil)
    local item = host_sim.add_item(track, 1.5, 2.0)
    host_sim.add_take(item, "kick.wav")
    assert(host_sim.get_item_value(item, "D_POSITION") == 1.5)
    assert(arg[2] == "second")
  )";
  EXPECT_EQ(run_script(script, std::to_string(FERN_TEST_VARIANT) + " second"), 0);
}

// A runtime error, a syntax error and an error value that is not a string each end with exit
// status 1.
TEST(HostLuaRunner, ReportsAScriptErrorThroughItsExitStatus) {
  EXPECT_EQ(run_script("error('boom')"), 1);
  EXPECT_EQ(run_script("this is not lua"), 1);
  EXPECT_EQ(run_script("error({})"), 1);  // an error value that is not a string
}

}  // namespace
