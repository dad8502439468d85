/*
 * Tests cover rendering a project to audio files through options whose cells may be set or left
 * unset, and reading and writing a project's twelve render keys. The Render fixture gives the
 * current tab a known set of keys and a one-second tone item. on_render installs a host hook that
 * runs inside each render, so a test can read the keys while they are in force or change the files
 * just written. After each render or write, settings_of compares the tabs against base_, which
 * shows that only the intended keys changed and that render-time values were put back.
 */
#include "host/render.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/errors/qv_error.h"
#include "tests/host/host_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace render = qv_api::render;
using qv_object::RenderingOptions;

// Four text keys and eight number keys make the twelve that Settings, settings_of and apply cover.
const char* const kTextKeys[] = {"RENDER_FILE", "RENDER_PATTERN", "RENDER_FORMAT", "RENDER_FORMAT2"};
const char* const kNumberKeys[] = {"RENDER_SRATE",    "RENDER_SETTINGS", "RENDER_BOUNDSFLAG", "RENDER_CHANNELS",
                                   "RENDER_STARTPOS", "RENDER_ENDPOS",   "RENDER_TAILFLAG",   "RENDER_TAILMS"};

// The twelve render keys of a project.
struct Settings {
  std::map<std::string, std::string> texts;
  std::map<std::string, double> numbers;
  // Equality compares every key, so one stray change to any of the twelve fails a comparison with
  // base_.
  bool operator==(const Settings& o) const { return texts == o.texts && numbers == o.numbers; }
};

Settings settings_of(void* project) {
  Settings s;
  for (const char* key : kTextKeys) {
    const char* text = fern_sim_get_project_info_string(project, key);
    // A key the host returns as null is stored as an empty string, so it compares equal to a key
    // that holds an empty text.
    s.texts[key] = text != nullptr ? text : "";
  }
  // Number keys are kept as doubles exactly as the host returns them, so a value like 6.9 is
  // compared unrounded.
  for (const char* key : kNumberKeys) s.numbers[key] = fern_sim_get_project_info(project, key);
  return s;
}

// Writes every key held in the Settings, so applying base_ to a tab resets all twelve keys, not
// only the ones a test changed.
void apply(void* project, const Settings& s) {
  for (const auto& [key, text] : s.texts) fern_sim_set_project_info_string(project, key.c_str(), text.c_str());
  for (const auto& [key, value] : s.numbers) fern_sim_set_project_info(project, key.c_str(), value);
}

// What an audio file holds, as the host reads it.
struct AudioFacts {
  int channels = 0;
  int rate = 0;
  double seconds = 0.0;
};

AudioFacts facts_of(const std::string& file) {
  auto* source = static_cast<PCM_source*>(fern_sim_open_source(file.c_str()));
  // A file the host cannot open gives zero channels, rate and length, so any expectation on it
  // fails instead of crashing.
  if (source == nullptr) return {};
  return {GetMediaSourceNumChannels(source), GetMediaSourceSampleRate(source), source->GetLength()};
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Render results include only files written at or after the render, so backdating one by an hour
// makes it count as left over from earlier.
void set_written_an_hour_ago(const std::string& file) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// A project rendering the master mix of one second of tone into out/mix.wav.
class Render : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    out_ = dir_ / "out";
    // RENDER_FILE is the folder and RENDER_PATTERN the name stem, so this base renders to
    // out/mix.wav.
    base_.texts = {{"RENDER_FILE", out_},
                   {"RENDER_PATTERN", "mix"},
                   {"RENDER_FORMAT", fern_sim_render_format("wav", 16)},
                   {"RENDER_FORMAT2", ""}};
    base_.numbers = {{"RENDER_SRATE", 48000}, {"RENDER_SETTINGS", 0x100}, {"RENDER_BOUNDSFLAG", 1},
                     {"RENDER_CHANNELS", 1},   {"RENDER_STARTPOS", 0.0},   {"RENDER_ENDPOS", 0.0},
                     {"RENDER_TAILFLAG", 0},   {"RENDER_TAILMS", 0}};
    // Each test starts from these twelve keys on the current tab, and base_ is what the tab must
    // hold again after every render or write.
    apply(nullptr, base_);
    // One second of tone at 0.0, the length the first test expects in the rendered file.
    item_ = add_tone_item("kick.wav", 0.0, 1.0);
  }

  // Runs `during` inside every render, after the host wrote its files.
  void on_render(std::function<void()> during) {
    // during_ is set before the hook is installed, so the hook never calls an empty function.
    during_ = std::move(during);
    // The lambda captures nothing, so it can become a plain function pointer; the fixture reaches
    // its own state through the self pointer passed back.
    fern_sim_set_render_hook([](void* self) { static_cast<Render*>(self)->during_(); }, this);
  }
  std::string out(const std::string& name) const { return out_ + "/" + name; }

  std::string out_;
  Settings base_;
  MediaItem* item_ = nullptr;
  std::function<void()> during_;
};

TEST_F(Render, WithoutSetCellsRendersTheProjectAsItIsAndLeavesItUnchanged) {
  RenderingOptions options;
  Bridge_IF::set_errorCode(38);
  // An options object with no cell set renders with the project's own keys, so the file takes its
  // name, rate and channel count from base_.
  const render::RenderedFileLists files = render::RenderToAudioFile(nullptr, options);
  EXPECT_EQ(files.primary, std::vector<std::string>{out("mix.wav")});
  EXPECT_TRUE(files.secondary.empty());
  // The code was seeded with 38, so reading 0 shows that a successful render clears it.
  EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
  const AudioFacts facts = facts_of(out("mix.wav"));
  EXPECT_EQ(facts.channels, 1);
  EXPECT_EQ(facts.rate, 48000);
  EXPECT_NEAR(facts.seconds, 1.0, 1e-6);
  EXPECT_EQ(settings_of(nullptr), base_);
}

// The host's render action renders the current tab: the options go to the tab given, for the
// time of the render, and the current tab renders as it is.
TEST_F(Render, AnotherTabHoldsTheOptionsForTheRenderAndGetsItsOwnSettingsBack) {
  // The new tab is not made current, so the render action still runs on the base_ tab.
  void* other = fern_sim_add_project(nullptr);
  Settings own = base_;
  own.texts["RENDER_PATTERN"] = "other";
  own.numbers["RENDER_SRATE"] = 22050;
  apply(other, own);
  RenderingOptions options;
  options.FileName->set("take");
  Settings other_during, current_during;
  on_render([&] {
    other_during = settings_of(other);
    current_during = settings_of(nullptr);
  });
  // The file comes from the current tab as it is, so it is out/mix.wav and not a file named take.
  const render::RenderedFileLists files = render::RenderToAudioFile(static_cast<ReaProject*>(other), options);
  Settings effective = own;
  effective.texts["RENDER_PATTERN"] = "take";
  // During the render the other tab holds its own keys with only the pattern replaced, and the
  // current tab is untouched; afterwards both tabs hold what they held before.
  EXPECT_EQ(other_during, effective);
  EXPECT_EQ(current_during, base_);
  EXPECT_EQ(files.primary, std::vector<std::string>{out("mix.wav")});
  EXPECT_EQ(settings_of(other), own);
  EXPECT_EQ(settings_of(nullptr), base_);
}

TEST_F(Render, SetCellsHoldOnlyForTheRender) {
  RenderingOptions options;
  options.OutputDir->set(dir_ / "elsewhere");
  options.FileName->set("take");
  options.SamplingRate->set(22050);
  options.Channels->set(2);
  // Range type 0 with start 0.25 and end 0.75 makes a 0.5 s range; a 250 ms tail brings the file
  // to 0.75 s, as checked below.
  options.RenderingRangeType->set(0);
  options.StartPos->set(0.25);
  options.EndPos->set(0.75);
  options.IsTail->set(true);
  options.TailMs->set(250);
  const render::RenderedFileLists files = render::RenderToAudioFile(nullptr, options);
  ASSERT_EQ(files.primary, std::vector<std::string>{dir_ / "elsewhere/take.wav"});
  const AudioFacts facts = facts_of(files.primary[0]);
  EXPECT_EQ(facts.channels, 2);
  EXPECT_EQ(facts.rate, 22050);
  EXPECT_NEAR(facts.seconds, 0.75, 1e-4);
  // Every cell was set for the render, yet the project keys all come back to base_.
  EXPECT_EQ(settings_of(nullptr), base_);
}

TEST_F(Render, TargetAndSettingsFieldMergeForTheRender) {
  // The item is selected so that the SelectedItems target has something to render.
  fern_sim_set_item_selected(item_, 1);
  struct Case {
    const char* name;
    int setting;  // -1: not set
    int target;   // -1: not set
    // The RENDER_SETTINGS value read from inside the render.
    double during;
  } cases[] = {
      {"target alone keeps the project's other bits", -1, RenderingOptions::SelectedItems, 0x120},
      {"settings field alone", 0x20, -1, 0x20},
      {"target over the given field", 0x41, RenderingOptions::StemsOnly, 0x42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderingOptions options;
    if (c.setting >= 0) options.RenderingSetting->set(c.setting);
    if (c.target >= 0) options.RenderingTarget->set(c.target);
    double seen = -1;
    on_render([&] { seen = fern_sim_get_project_info(nullptr, "RENDER_SETTINGS"); });
    EXPECT_EQ(render::RenderToAudioFile(nullptr, options).primary.size(), 1u);
    EXPECT_EQ(seen, c.during);
    // After each case the project's own 0x100 is back, so the next case starts from the same
    // value.
    EXPECT_EQ(fern_sim_get_project_info(nullptr, "RENDER_SETTINGS"), 0x100);
  }
}

TEST_F(Render, CompanionFilesOfTheSecondaryFormatAreFoundBesideEachPrimary) {
  struct Case {
    const char* name;
    std::string format;
    std::string format2;
    int selected_items;  // 0: the master mix
    std::vector<std::string> primary;
    std::vector<std::string> secondary;  // in any order
    // With this host naming, the first file keeps the plain stem mix.wav while later ones are
    // numbered.
    bool first_unnumbered = false;       // the host's naming that leaves the first name plain
  } cases[] = {
      {"formats of different kinds", fern_sim_render_format("wav", 16), fern_sim_render_format("ogg", 0), 0,
       {"mix.wav"}, {"mix.ogg"}},
      {"formats of one kind share the numbered name", fern_sim_render_format("wav", 16),
       fern_sim_render_format("wav", 24), 0, {"mix-001.wav"}, {"mix-002.wav"}},
      {"different kinds, one pair per item", fern_sim_render_format("wav", 16), fern_sim_render_format("flac", 16), 2,
       {"mix-001.wav", "mix-002.wav"}, {"mix-001.flac", "mix-002.flac"}},
      {"one kind, every primary finds every other file", fern_sim_render_format("wav", 16),
       fern_sim_render_format("wav", 32), 2, {"mix-001.wav", "mix-003.wav"},
       {"mix-002.wav", "mix-003.wav", "mix-004.wav", "mix-001.wav", "mix-002.wav", "mix-004.wav"}},
      {"no secondary format", fern_sim_render_format("wav", 16), "", 0, {"mix.wav"}, {}},
      // A stem without "-" leaves no name part to share: every new file of the folder counts.
      {"one kind, a primary stem without a dash", fern_sim_render_format("wav", 16),
       fern_sim_render_format("wav", 24), 0, {"mix.wav"}, {"mix-002.wav", "notes.txt"}, true},
  };
  // A second item at 2.0, selected only in the cases that render two items.
  MediaItem* second = add_tone_item("snare.wav", 2.0, 0.5);
  // notes.txt is written during every render, so it is new like the rendered files but is counted
  // only when the primary stem has no dash.
  on_render([&] { std::ofstream(out("notes.txt")) << "written by the same render"; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for each case so that files from the previous case's render cannot be
    // picked up.
    fs::remove_all(out_);
    fs::create_directories(out_);
    for (const char* old : {"mix-old.ogg", "mix.ogg.bak", "mix-009.wav"}) {  // from an earlier render
      std::ofstream(out(old)) << "old";
      // These names look like companions but are backdated, so no case may list them; mix-009.wav
      // would otherwise match the numbered stem.
      set_written_an_hour_ago(out(old));
    }
    fern_sim_set_item_selected(item_, c.selected_items > 0);
    fern_sim_set_item_selected(second, c.selected_items > 1);
    fern_sim_set_render_first_unnumbered(c.first_unnumbered);
    RenderingOptions options;
    options.Format->set(c.format);
    options.Format2->set(c.format2);
    if (c.selected_items > 0) options.RenderingTarget->set(RenderingOptions::SelectedItems);
    const render::RenderedFileLists files = render::RenderToAudioFile(nullptr, options);
    std::vector<std::string> primary, secondary;
    for (const std::string& p : c.primary) primary.push_back(out(p));
    for (const std::string& s : c.secondary) secondary.push_back(out(s));
    EXPECT_EQ(files.primary, primary);
    // Secondary files are compared sorted because their order is not fixed.
    EXPECT_EQ(sorted(files.secondary), sorted(secondary));
    EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
  }
}

TEST_F(Render, APrimaryWrittenBeforeTheRenderIsLeftOutButItsCompanionsAreStillFound) {
  // The hook makes the primary look older than the render, so it is dropped from primary while
  // mix.ogg beside it is still reported.
  on_render([&] { set_written_an_hour_ago(out("mix.wav")); });
  RenderingOptions options;
  options.Format2->set(fern_sim_render_format("ogg", 0));
  const render::RenderedFileLists files = render::RenderToAudioFile(nullptr, options);
  EXPECT_TRUE(files.primary.empty());
  EXPECT_EQ(files.secondary, std::vector<std::string>{out("mix.ogg")});
}

TEST_F(Render, AFailedRenderGivesNoFilesCode1AndPutsTheSettingsBack) {
  struct Case {
    const char* name;
    std::function<void(RenderingOptions&)> arrange;
  } cases[] = {
      {"a listed file is gone", [&](RenderingOptions&) { on_render([&] { fs::remove(out("changed.wav")); }); }},
      // The statistics are cut at ",": the path read back names nothing.
      {"a folder name with a comma", [&](RenderingOptions& o) { o.OutputDir->set(dir_ / "a,b"); }},
      {"the host lacks the render action",
       [&](RenderingOptions&) {
         // Hiding the function has no effect until the host table is bound again, which is why
         // bind_all follows.
         fern_sim_hide("Main_OnCommand", 1);
         host_api::bind_all(&fern_sim_get_func);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderingOptions options;
    options.FileName->set("changed");
    options.SamplingRate->set(8000);
    c.arrange(options);
    const render::RenderedFileLists files = render::RenderToAudioFile(nullptr, options);
    EXPECT_TRUE(files.primary.empty());
    EXPECT_TRUE(files.secondary.empty());
    // Every failure gives empty lists and Unexpected, and the keys are still restored to base_.
    EXPECT_EQ(Bridge_IF::last_errorCode(), qv_error::Unexpected);
    EXPECT_EQ(settings_of(nullptr), base_);
    // The hook is removed after each case so that the deleting hook of the first case does not run
    // in later ones.
    fern_sim_set_render_hook(nullptr, nullptr);
  }
}

TEST_F(Render, TextsOfAnyLengthAreWrittenAndPutBackWhole) {
  // The host fills the whole 10240-byte buffer, so texts longer than that would be truncated if
  // the library read them with a fixed buffer.
  fern_sim_set_project_text_size(10240);  // a host that fills the whole buffer the library reads into
  const std::string long_format = fern_sim_render_format("wav", 24) + std::string(2000, 'A');
  for (size_t saved_length : {3000, 5000, 10000}) {
    SCOPED_TRACE(saved_length);
    std::string long_format2 = fern_sim_render_format("ogg", 0);
    // Saved RENDER_FORMAT2 values of 3000, 5000 and 10000 characters must come back whole after
    // the render cleared the key to "".
    long_format2.resize(saved_length, 'A');
    fern_sim_set_project_info_string(nullptr, "RENDER_FORMAT2", long_format2.c_str());
    RenderingOptions options;
    options.Format->set(long_format);
    options.Format2->set("");
    std::string seen;
    on_render([&] { seen = fern_sim_get_project_info_string(nullptr, "RENDER_FORMAT"); });
    EXPECT_EQ(render::RenderToAudioFile(nullptr, options).primary.size(), 1u);
    // The 2000-plus-character format is in force whole during the render, read from inside the
    // hook.
    EXPECT_EQ(seen, long_format);
    EXPECT_EQ(std::string(fern_sim_get_project_info_string(nullptr, "RENDER_FORMAT2")), long_format2);
  }
}

TEST_F(Render, ReadsAllThirteenCellsFromTheProject) {
  // 0x22 is 34, which reads back as the SelectedItems target while the whole field is kept in
  // RenderingSetting.
  fern_sim_set_project_info(nullptr, "RENDER_SETTINGS", 0x22);
  fern_sim_set_project_info(nullptr, "RENDER_TAILFLAG", 1);
  fern_sim_set_project_info(nullptr, "RENDER_TAILMS", 125.5);
  // A channel count of 6.9 reads back as 6, and the tail length keeps its fraction.
  fern_sim_set_project_info(nullptr, "RENDER_CHANNELS", 6.9);
  Bridge_IF::set_errorCode(38);
  const auto options = render::GetRenderSetting(nullptr);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
  // All thirteen cells are set after a successful read; RENDER_BOUNDSFLAG fills
  // RenderingRangeType.
  EXPECT_EQ(options->to_json().size(), 13u);
  EXPECT_EQ(options->OutputDir->value, out_);
  EXPECT_EQ(options->FileName->value, "mix");
  EXPECT_EQ(options->Format->value, fern_sim_render_format("wav", 16));
  EXPECT_EQ(options->Format2->value, "");
  EXPECT_EQ(options->SamplingRate->value, 48000);
  EXPECT_EQ(options->RenderingTarget->value, RenderingOptions::SelectedItems);
  EXPECT_EQ(options->RenderingSetting->value, 34);
  EXPECT_EQ(options->RenderingRangeType->value, 1);
  EXPECT_EQ(options->Channels->value, 6);
  EXPECT_TRUE(options->IsTail->value);
  EXPECT_EQ(options->TailMs->value, 125.5);

  fern_sim_hide("GetSetProjectInfo", 1);
  host_api::bind_all(&fern_sim_get_func);
  const auto failed = render::GetRenderSetting(nullptr);
  ASSERT_NE(failed, nullptr);
  // When the host cannot read keys, an options object still comes back, but with no cell set, and
  // the code is Unexpected.
  EXPECT_TRUE(failed->to_json().is_null());
  EXPECT_EQ(Bridge_IF::last_errorCode(), qv_error::Unexpected);
}

TEST_F(Render, ReadsTheTabGivenEvenWhenItIsNotTheCurrentOne) {
  void* other = fern_sim_add_project(nullptr);
  fern_sim_set_project_info_string(other, "RENDER_PATTERN", "other");
  fern_sim_set_project_info(other, "RENDER_SRATE", 22050);
  // The tab is passed without being made current, and its own pattern and rate are what come back.
  const auto options = render::GetRenderSetting(static_cast<ReaProject*>(other));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->FileName->value, "other");
  EXPECT_EQ(options->SamplingRate->value, 22050);
}

TEST_F(Render, WritingSettingsTouchesOnlyTheKeysOfSetCells) {
  const std::string long_pattern(2000, 'p');
  struct Case {
    const char* name;
    std::function<void(RenderingOptions&)> set;
    std::function<void(Settings&)> expect;
  } cases[] = {
      {"nothing set", [](RenderingOptions&) {}, [](Settings&) {}},
      {"a long text goes whole", [&](RenderingOptions& o) { o.FileName->set(long_pattern); },
       [&](Settings& s) { s.texts["RENDER_PATTERN"] = long_pattern; }},
      {"target alone: only its bits", [](RenderingOptions& o) { o.RenderingTarget->set(RenderingOptions::SelectedItems); },
       [](Settings& s) { s.numbers["RENDER_SETTINGS"] = 0x20; }},
      {"settings field alone, as it is", [](RenderingOptions& o) { o.RenderingSetting->set(0x48); },
       [](Settings& s) { s.numbers["RENDER_SETTINGS"] = 0x48; }},
      {"target over the settings field",
       [](RenderingOptions& o) {
         o.RenderingSetting->set(0x41);
         o.RenderingTarget->set(RenderingOptions::StemsOnly);
       },
       [](Settings& s) { s.numbers["RENDER_SETTINGS"] = 0x42; }},
      {"numbers",
       [](RenderingOptions& o) {
         o.SamplingRate->set(96000);
         o.RenderingRangeType->set(2);
         o.Channels->set(6);
         o.StartPos->set(1.5);
         o.EndPos->set(2.5);
         o.IsTail->set(true);
         o.TailMs->set(10);
         o.OutputDir->set("/renders");
         // Format2 is set to "", the value base_ already holds, so the expected keys show no
         // change for it.
         o.Format2->set("");
       },
       [](Settings& s) {
         s.numbers["RENDER_SRATE"] = 96000;
         s.numbers["RENDER_BOUNDSFLAG"] = 2;
         s.numbers["RENDER_CHANNELS"] = 6;
         s.numbers["RENDER_STARTPOS"] = 1.5;
         s.numbers["RENDER_ENDPOS"] = 2.5;
         s.numbers["RENDER_TAILFLAG"] = 1;
         s.numbers["RENDER_TAILMS"] = 10;
         s.texts["RENDER_FILE"] = "/renders";
       }},
  };
  // Each case on the current tab (null) and on another open tab; the tab not named stays.
  void* other = fern_sim_add_project(nullptr);
  for (void* project : {static_cast<void*>(nullptr), other}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (project == nullptr ? ", current tab" : ", another tab"));
      // Both tabs are reset before each case, so a case is checked only against what it wrote
      // itself.
      apply(nullptr, base_);
      apply(other, base_);
      RenderingOptions options;
      c.set(options);
      Settings expected = base_;
      c.expect(expected);
      Bridge_IF::set_errorCode(38);
      render::SetRenderSetting(static_cast<ReaProject*>(project), options);
      EXPECT_EQ(settings_of(project), expected);
      // The tab that was not named must still hold base_.
      EXPECT_EQ(settings_of(project == nullptr ? other : nullptr), base_);
      EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
    }
  }
}

// A project file with render settings and a second tab beside the first.
class RenderSettingFromProject : public Render {
 protected:
  void SetUp() override {
    Render::SetUp();
    first_ = fern_sim_current_project();
    second_ = fern_sim_add_project(nullptr);
    file_ = dir_ / "song.rpp";
    // A minimal project file that sets seven of the keys; RENDER_SETTINGS 34 reads as the
    // SelectedItems target.
    std::ofstream(file_) << "<REAPER_PROJECT 0.1 \"7.0\"\n"
                         << "  RENDER_FILE \"/renders/out dir\"\n"
                         << "  RENDER_PATTERN mix\n"
                         << "  RENDER_FORMAT " << fern_sim_render_format("flac", 24) << "\n"
                         << "  RENDER_SRATE 96000\n"
                         << "  RENDER_SETTINGS 34\n"
                         << "  RENDER_CHANNELS 1\n"
                         << "  RENDER_TAILFLAG 1\n"
                         << ">\n";
  }
  void* first_ = nullptr;
  void* second_ = nullptr;
  std::string file_;
};

TEST_F(RenderSettingFromProject, ReadsTheFileInATabOfItsOwnAndReturnsToTheCurrentTab) {
  // The read is repeated with each tab current to show that the current tab comes back either way.
  for (void* current : {first_, second_}) {
    fern_sim_set_current_project(current);
    Bridge_IF::set_errorCode(38);
    const auto options = render::GetRenderSettingFromProject(file_);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
    EXPECT_EQ(options->OutputDir->value, "/renders/out dir");
    EXPECT_EQ(options->FileName->value, "mix");
    EXPECT_EQ(options->Format->value, fern_sim_render_format("flac", 24));
    EXPECT_EQ(options->SamplingRate->value, 96000);
    EXPECT_EQ(options->RenderingTarget->value, RenderingOptions::SelectedItems);
    EXPECT_EQ(options->Channels->value, 1);
    EXPECT_TRUE(options->IsTail->value);
    // The file's own tab is closed again: two tabs remain, in their old order.
    EXPECT_EQ(fern_sim_project_count(), 2);
    EXPECT_EQ(fern_sim_project_at(0), first_);
    EXPECT_EQ(fern_sim_project_at(1), second_);
    EXPECT_EQ(fern_sim_current_project(), current);
    EXPECT_EQ(settings_of(first_), base_);  // the tabs that were open are not touched
  }
}

TEST_F(RenderSettingFromProject, FailuresGiveNullAndLeaveTheTabsAsTheyWere) {
  const std::string socket_path = dir_ / "socket";
  {  // something that exists but cannot be opened for reading
    // Binding a Unix socket leaves a path that exists but cannot be opened as a file.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and at most size minus one bytes are copied, so the path always ends
    // with a terminator.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  struct Case {
    const char* name;
    std::string path;
    const char* hidden;
    int code;
    int tabs_opened;
  } cases[] = {
      {"nothing at the path", dir_ / "missing.rpp", nullptr, qv_error::FileNotFound, 0},
      {"a file that cannot be read", socket_path, nullptr, qv_error::FileInUse, 0},
      {"the settings cannot be read", file_, "GetSetProjectInfo", qv_error::Unexpected, 1},
  };
  fern_sim_set_current_project(second_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records are cleared so that the command counts below cover this case alone.
    fern_sim_clear_records();
    if (c.hidden != nullptr) fern_sim_hide(c.hidden, 1);
    // Rebinding after hiding makes the hidden function unavailable; the last case's hide is the
    // one that takes effect.
    host_api::bind_all(&fern_sim_get_func);
    EXPECT_EQ(render::GetRenderSettingFromProject(c.path), nullptr);
    EXPECT_EQ(Bridge_IF::last_errorCode(), c.code);
    EXPECT_EQ(fern_sim_command_count(40859), c.tabs_opened);
    EXPECT_EQ(fern_sim_command_count(40860), c.tabs_opened);
    EXPECT_EQ(fern_sim_project_count(), 2);
    // Whatever fails, the tab count and the current tab stay as they were.
    EXPECT_EQ(fern_sim_current_project(), second_);
  }
}

}  // namespace
