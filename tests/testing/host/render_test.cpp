// The simulator's project tabs, project files and render action.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/host/reaper_api.h"
#include "tests/host/host_fixture.h"
#include "testing/host/host_sim.h"

namespace {

namespace fs = std::filesystem;

// Each test starts in a tab whose render target is the test directory, with files named "mix", 48
// kHz and mono. Bounds flag 1 is what the tests below treat as rendering the entire project.
class SimRender : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fern_sim_set_project_info_string(nullptr, "RENDER_FILE", dir_.path().c_str());
    fern_sim_set_project_info_string(nullptr, "RENDER_PATTERN", "mix");
    fern_sim_set_project_info(nullptr, "RENDER_SRATE", 48000);
    fern_sim_set_project_info(nullptr, "RENDER_CHANNELS", 1);
    fern_sim_set_project_info(nullptr, "RENDER_BOUNDSFLAG", 1);
  }
  // Returns the stats text of the last render, or empty when the simulator has none. Tests compare
  // it as one string holding a FILE and a PEAK entry for each file written.
  static std::string stats() {
    const char* text = fern_sim_get_project_info_string(nullptr, "RENDER_STATS");
    return text != nullptr ? text : "";
  }
  // Opens a rendered file through the simulator so its length, channels, bits and type can be
  // checked. It is null when the file cannot be opened.
  static PCM_source* source(const std::string& file) { return static_cast<PCM_source*>(fern_sim_open_source(file.c_str())); }
};

TEST_F(SimRender, TabsOpenAtTheEndCloseToTheLeftAndOneAlwaysStays) {
  void* first = fern_sim_current_project();
  MediaItem* item = add_tone_item("a.wav", 0.0, 1.0);
  // 40859 opens a new tab after the existing ones and makes it current, so both -1 and index 1 of
  // EnumProjects return it.
  Main_OnCommand(40859, 0);
  void* second = fern_sim_current_project();
  EXPECT_NE(second, first);
  EXPECT_EQ(fern_sim_project_count(), 2);
  EXPECT_EQ(EnumProjects(-1, nullptr, 0), static_cast<ReaProject*>(second));
  EXPECT_EQ(EnumProjects(1, nullptr, 0), static_cast<ReaProject*>(second));
  // 40860 closes the current tab, and the tab to its left becomes current.
  Main_OnCommand(40860, 0);
  EXPECT_EQ(fern_sim_current_project(), first);
  EXPECT_EQ(fern_sim_project_count(), 1);
  Main_OnCommand(40860, 0);  // the last tab: an empty one takes its place
  EXPECT_EQ(fern_sim_project_count(), 1);
  // The replacement tab is empty, so the item added in the first tab is gone. The command is
  // counted once per run.
  EXPECT_EQ(fern_sim_count_items(nullptr), 0);
  EXPECT_FALSE(fern_sim_item_exists(item));
  EXPECT_EQ(fern_sim_command_count(40860), 2);
}

TEST_F(SimRender, OpeningAProjectFileReadsItsRenderLinesIntoTheCurrentTab) {
  add_tone_item("a.wav", 0.0, 1.0);
  const std::string file = dir_ / "song.rpp";
  // Each RENDER_ line is read by its kind: the quoted file keeps its space, $project stays
  // literal, the fractional rate stays a double, and a channel count that is not a number reads as
  // 0. The TEMPO line is left unchecked.
  std::ofstream(file) << "<REAPER_PROJECT\n  RENDER_FILE \"/a b/c\"\n  RENDER_PATTERN $project\n"
                      << "  RENDER_SRATE 44100.5\n  RENDER_SETTINGS 34\n  RENDER_CHANNELS x\n  TEMPO 120\n>\n";
  Main_openProject(file.c_str());
  // Opening replaces the tab's content, so the item added above is gone.
  EXPECT_EQ(fern_sim_count_items(nullptr), 0);
  EXPECT_STREQ(fern_sim_get_project_info_string(nullptr, "RENDER_FILE"), "/a b/c");
  EXPECT_STREQ(fern_sim_get_project_info_string(nullptr, "RENDER_PATTERN"), "$project");
  EXPECT_EQ(fern_sim_get_project_info(nullptr, "RENDER_SRATE"), 44100.5);
  EXPECT_EQ(fern_sim_get_project_info(nullptr, "RENDER_SETTINGS"), 34);
  EXPECT_EQ(fern_sim_get_project_info(nullptr, "RENDER_CHANNELS"), 0);
  char name[256] = {};
  // EnumProjects writes the current tab's file name into the buffer, here the file just opened.
  EnumProjects(-1, name, sizeof name);
  EXPECT_EQ(std::string(name), file);

  Main_openProject((dir_ / "missing.rpp").c_str());  // nothing to read: the tab stays
  EXPECT_STREQ(fern_sim_get_project_info_string(nullptr, "RENDER_FILE"), "/a b/c");
}

TEST_F(SimRender, TheMasterMixHearsUnmutedItemsAtTheirVolumeWithinTheBounds) {
  MediaItem* loud = add_tone_item("a.wav", 0.0, 1.0, 0.5);
  MediaItem* muted = add_tone_item("b.wav", 0.5, 1.0, 1.0);
  fern_sim_set_item_value(muted, "B_MUTE", 1);
  fern_sim_set_item_value(loud, "D_VOL", 0.5);
  fern_sim_set_project_info(nullptr, "RENDER_TAILFLAG", 1);
  fern_sim_set_project_info(nullptr, "RENDER_TAILMS", 500);
  // 42230 renders. The muted item is left out of the mix, so the peak is the loud item's 0.5 tone
  // at 0.5 volume: 20·log10(0.25) = -12.04 dB.
  Main_OnCommand(42230, 0);
  EXPECT_EQ(stats(), "FILE:" + (dir_ / "mix.wav") + ";PEAK:-12.04;");
  PCM_source* mix = source(dir_ / "mix.wav");
  ASSERT_NE(mix, nullptr);
  // The muted item still sets the end: it runs from 0.5 to 1.5 s, and the 500 ms tail adds 0.5 s,
  // giving 2.0.
  EXPECT_NEAR(mix->GetLength(), 2.0, 1e-6);  // to the end of the last item, then the tail
  EXPECT_EQ(mix->GetNumChannels(), 1);
  // No format was set, so the WAV default of 24 bits applies, as the format table below also
  // expects for an empty format.
  EXPECT_EQ(mix->GetBitsPerSample(), 24);

  // Bounds flag 0 takes the start and end positions as given. The span 1.25 to 1.5 s lies past the
  // loud item's end at 1.0 and covers only the muted one.
  fern_sim_set_project_info(nullptr, "RENDER_BOUNDSFLAG", 0);
  fern_sim_set_project_info(nullptr, "RENDER_STARTPOS", 1.25);
  fern_sim_set_project_info(nullptr, "RENDER_ENDPOS", 1.5);
  fern_sim_set_project_info(nullptr, "RENDER_TAILFLAG", 0);
  Main_OnCommand(42230, 0);
  EXPECT_EQ(stats(), "FILE:" + (dir_ / "mix.wav") + ";PEAK:-inf;");  // nothing plays there
}

TEST_F(SimRender, ANewProjectRendersTheEntireProject) {
  // The reset drops the fixture's render settings, so the defaults of fresh projects are what gets
  // checked. The render file must therefore be set again below.
  fern_sim_reset();
  void* added = fern_sim_add_project(nullptr);
  Main_OnCommand(40859, 0);
  // The reset's first project, a project added through the simulator and one opened by command all
  // start with bounds flag 1.
  for (void* project : {fern_sim_project_at(0), added, fern_sim_current_project()}) {
    EXPECT_EQ(fern_sim_get_project_info(project, "RENDER_BOUNDSFLAG"), 1);
  }
  fern_sim_set_project_info_string(nullptr, "RENDER_FILE", dir_.path().c_str());
  add_tone_item("a.wav", 0.5, 1.0);
  Main_OnCommand(42230, 0);
  // With no pattern set, the file is named untitled. Its 1.5 s length runs from 0 to the item's
  // end at 0.5 + 1.0.
  PCM_source* mix = source(dir_ / "untitled.wav");
  ASSERT_NE(mix, nullptr);
  EXPECT_NEAR(mix->GetLength(), 1.5, 1e-6);
}

TEST_F(SimRender, SelectedItemsRenderToNumberedFilesOfTheirOwn) {
  MediaItem* a = add_tone_item("a.wav", 0.0, 1.0);
  MediaItem* b = add_tone_item("b.wav", 3.0, 0.5);
  add_tone_item("c.wav", 5.0, 0.5);
  fern_sim_set_item_selected(a, 1);
  fern_sim_set_item_selected(b, 1);
  // With this settings value, each selected item renders to a file of its own, numbered in item
  // order. c is not selected, so no third file appears.
  fern_sim_set_project_info(nullptr, "RENDER_SETTINGS", 0x20);
  // The second format makes each item also write a FLAC file under the same numbered name.
  fern_sim_set_project_info_string(nullptr, "RENDER_FORMAT2", fern_sim_render_format("flac", 16));
  Main_OnCommand(42230, 0);
  EXPECT_EQ(stats(), "FILE:" + (dir_ / "mix-001.wav") + ";PEAK:-6.02;FILE:" + (dir_ / "mix-002.wav") + ";PEAK:-6.02;");
  // mix-002 holds b, which is 0.5 s long. The -6.02 dB in both entries is a peak of 0.5.
  EXPECT_NEAR(source(dir_ / "mix-002.wav")->GetLength(), 0.5, 1e-6);
  EXPECT_NEAR(source(dir_ / "mix-002.flac")->GetLength(), 0.5, 1e-6);
  EXPECT_FALSE(fs::exists(dir_ / "mix-003.wav"));

  // The naming that leaves the first of the repeated names plain.
  fern_sim_set_render_first_unnumbered(1);
  // Clearing the second format leaves only the WAV files.
  fern_sim_set_project_info_string(nullptr, "RENDER_FORMAT2", "");
  Main_OnCommand(42230, 0);
  EXPECT_EQ(stats(), "FILE:" + (dir_ / "mix.wav") + ";PEAK:-6.02;FILE:" + (dir_ / "mix-002.wav") + ";PEAK:-6.02;");
}

TEST_F(SimRender, FormatTextsChooseTheFileFormat) {
  add_tone_item("a.wav", 0.0, 0.5);
  struct Case {
    std::string format;
    const char* file;
    const char* type;
    // A bits value of 0 leaves the bit depth unchecked, as for the compressed formats.
    int bits;
  } cases[] = {
      {fern_sim_render_format("wav", 16), "mix.wav", "WAVE", 16},
      {fern_sim_render_format("wav", 32), "mix.wav", "WAVE", 32},
      {fern_sim_render_format("aiff", 24), "mix.aif", "AIFF", 24},
      {fern_sim_render_format("flac", 16), "mix.flac", "FLAC", 0},
      {fern_sim_render_format("ogg", 0), "mix.ogg", "VORBIS", 0},
      {"", "mix.wav", "WAVE", 24},
      {"bm9uZQ==", "mix.wav", "WAVE", 24},  // a code the simulator does not know
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The last two cases show that an empty or unknown format falls back to 24-bit WAV.
    fern_sim_set_project_info_string(nullptr, "RENDER_FORMAT", c.format.c_str());
    Main_OnCommand(42230, 0);
    PCM_source* s = source(dir_ / c.file);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->GetType(), c.type);
    if (c.bits > 0) {
      EXPECT_EQ(s->GetBitsPerSample(), c.bits);
    }
    // Removing the file keeps the next case from opening an earlier render of the same name.
    fs::remove(dir_ / c.file);
  }
}

TEST_F(SimRender, TheHookRunsAfterEachRender) {
  int renders = 0;
  // The hook receives the context pointer given here and counts the renders.
  fern_sim_set_render_hook([](void* n) { ++*static_cast<int*>(n); }, &renders);
  Main_OnCommand(42230, 0);
  // The new tab has no render file of its own, and without the next line it would render into the
  // working directory.
  Main_OnCommand(40859, 0);
  fern_sim_set_project_info_string(nullptr, "RENDER_FILE", dir_.path().c_str());  // not the working directory
  Main_OnCommand(42230, 0);
  // The hook ran once for each render, in both tabs.
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(fern_sim_command_count(42230), 2);
}

// ---- item actions ------------------------------------------------------------------------

struct Recorded {
  // The project the action last ran in.
  void* project = nullptr;
  // How many times the action ran.
  int runs = 0;
};

// Action callback: it stores the project passed in and counts the call. context is the Recorded
// given to fern_sim_set_action.
void record(void* project, void* context) {
  auto* r = static_cast<Recorded*>(context);
  r->project = project;
  ++r->runs;
}

TEST_F(SimRender, TestActionsRunInTheProjectTheCommandRunsIn) {
  Recorded recorded;
  fern_sim_set_action(40131, &record, &recorded);  // in place of the simulator's own
  void* other = fern_sim_add_project(nullptr);
  // Main_OnCommandEx hands its project to the action, even when that project is not the current
  // tab.
  Main_OnCommandEx(40131, 0, static_cast<ReaProject*>(other));
  EXPECT_EQ(recorded.project, other);
  Main_OnCommand(40131, 0);
  EXPECT_EQ(recorded.project, fern_sim_current_project());
  EXPECT_EQ(recorded.runs, 2);
  EXPECT_EQ(fern_sim_command_count(40131), 2);
  // Clearing the action brings back the simulator's own handler, which does not call record, so
  // runs stays at 2.
  fern_sim_set_action(40131, nullptr, nullptr);
  Main_OnCommand(40131, 0);
  EXPECT_EQ(recorded.runs, 2);
}

TEST_F(SimRender, CropKeepsOnlyTheActiveTakeOfSelectedItems) {
  MediaItem* chosen = add_tone_item("a.wav", 0.0, 1.0);
  MediaItem* left = add_tone_item("b.wav", 0.0, 1.0);
  // Both items get three takes with the second one active, but only chosen is selected.
  for (MediaItem* i : {chosen, left}) {
    add_tone_take(i, "second.wav", 1.0, 0.5);
    fern_sim_add_take(i, "third", nullptr);
    fern_sim_set_active_take(i, GetTake(i, 1));
  }
  fern_sim_set_item_selected(chosen, 1);
  // A null project means the current one.
  Main_OnCommandEx(40131, 0, nullptr);
  EXPECT_EQ(CountTakes(chosen), 1);
  EXPECT_STREQ(GetTakeName(GetActiveTake(chosen)), "second.wav");
  EXPECT_EQ(CountTakes(left), 3);
}

TEST_F(SimRender, RenderToNewTakeWritesTheTakeAsItPlaysIntoTheMediaFolder) {
  // RECORD_PATH is the folder the rendered takes are written into.
  fern_sim_set_project_info_string(nullptr, "RECORD_PATH", dir_.path().c_str());
  MediaItem* tone = add_tone_item("kick.wav", 1.0, 0.5, 0.5);
  fern_sim_set_take_value(GetActiveTake(tone), "D_VOL", 0.5);
  fern_sim_set_item_value(tone, "D_VOL", 0.25);  // stays on the item
  // A second item on a new track, with a MIDI source and no file. It renders to silence that is as
  // long as the item, 0.25 s.
  void* midi = fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, 0.25);
  fern_sim_add_take(midi, "notes.mid", fern_sim_fileless_source("MIDI", 0, 0.0, 1.0));
  fern_sim_set_item_selected(tone, 1);
  fern_sim_set_item_selected(midi, 1);
  // Each selected item gains a take named after its active take plus -render, and that take
  // becomes active.
  Main_OnCommand(41999, 0);
  // The original takes once more: the names they render to are taken now.
  for (void* i : {static_cast<void*>(tone), midi}) fern_sim_set_active_take(i, GetTake(fern_test::as_item(i), 0));
  Main_OnCommand(41999, 0);

  // Both renders come from the same original take. The first name, kick-render.wav, stays on take
  // 1 and the second render gets -2, so there are three takes in all.
  EXPECT_EQ(CountTakes(tone), 3);
  EXPECT_STREQ(GetTakeName(GetActiveTake(tone)), "kick-render-2.wav");
  MediaItem_Take* rendered = GetTake(tone, 1);
  EXPECT_STREQ(GetTakeName(rendered), "kick-render.wav");
  PCM_source* file = GetMediaItemTake_Source(rendered);
  EXPECT_EQ(fs::path(file->GetFileName()), fs::path(dir_ / "kick-render.wav"));
  // The take plays for 0.5 s, so the rendered file is that long.
  EXPECT_NEAR(file->GetLength(), 0.5, 1e-4);
  std::vector<double> peak(2, 0.0);
  GetMediaItemTake_Peaks(rendered, 1.0, 1.0, 1, 1, 0, peak.data());
  EXPECT_NEAR(peak[0], 0.25, 1e-3);  // the tone's 0.5 at the take's volume, not the item's

  MediaItem_Take* silence = GetActiveTake(fern_test::as_item(midi));
  // The MIDI take's name loses .mid and gains -render-2.wav, like the audio one.
  EXPECT_STREQ(GetTakeName(silence), "notes-render-2.wav");
  EXPECT_NEAR(GetMediaItemTake_Source(silence)->GetLength(), 0.25, 1e-4);
}

}  // namespace
