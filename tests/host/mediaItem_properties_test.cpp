// The item forms of the property families, against the simulated host with real audio.
#include "host/mediaItem_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::mediaItem;
using fern_test::as_item;

// Every test gets a fresh track holding one item at 2.0 s lasting 10 s. Later expectations are
// built on these numbers: start 2.0, length 10.0, end 12.0, and halving to 5.0 at rate 2.
class ItemProperties : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    track_ = fern_sim_add_track(nullptr);
    raw_ = item_with_take(track_, 2.0, 10.0, "kick.wav");
  }
  MediaItem* item() const { return as_item(raw_); }
  double item_value(const char* key) const { return fern_sim_get_item_value(raw_, key); }
  void set_item_value(const char* key, double v) { fern_sim_set_item_value(raw_, key, v); }
  // The take helpers look up the active take on every call, so they follow whichever take is
  // active now. ChannelCountFollowsTheChannelMode reads this right after each fern_sim_add_take to
  // capture the take just added.
  void* active_take() const { return GetActiveTake(as_item(raw_)); }
  double take_value(const char* key) const { return fern_sim_get_take_value(active_take(), key); }
  void set_take_value(const char* key, double v) { fern_sim_set_take_value(active_take(), key, v); }

  void* track_ = nullptr;
  void* raw_ = nullptr;
};

// The bit depth comes from the sample subtype, not the container: PCM_16 gives 16, PCM_24 gives 24
// in WAV and FLAC alike, FLOAT gives 32 and DOUBLE gives 64.
TEST_F(ItemProperties, SourceFormatComesFromTheAudioFile) {
  struct Case {
    const char* file;
    const char* subtype;
    int rate;
    int channels;
    int bits;
  } cases[] = {
      {"a.wav", "PCM_16", 48000, 2, 16}, {"b.wav", "PCM_24", 44100, 1, 24}, {"c.wav", "FLOAT", 96000, 2, 32},
      {"d.flac", "PCM_24", 22050, 1, 24}, {"e.wav", "DOUBLE", 8000, 1, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case adds another take to the same item, and the getters read its active take. So every
    // iteration must see the newest file and not an earlier one.
    fern_sim_add_take(raw_, c.file, tone_source(c.file, c.rate, c.channels, 0.1, c.subtype));
    int bits = 0, rate = 0, channels = 0;
    EXPECT_TRUE(GetMediaItemBitRate(item(), &bits));
    EXPECT_TRUE(GetMediaItemSampleRate(item(), &rate));
    EXPECT_TRUE(GetMediaItemNumChannels(item(), &channels));
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(channels, c.channels);
  }
}

// A mono source always counts 1 channel. A stereo source counts 1 for modes 2 up to 66.9 and 2
// otherwise. Fractional modes act as their whole part, so 1.5 acts as 1 and 66.9 as 66, while 67
// and 68 are back to 2.
TEST_F(ItemProperties, ChannelCountFollowsTheChannelMode) {
  fern_sim_add_take(raw_, "mono.wav", tone_source("mono.wav", 8000, 1, 0.1));
  void* mono = active_take();
  fern_sim_add_take(raw_, "stereo.wav", tone_source("stereo.wav", 8000, 2, 0.1));
  void* stereo = active_take();
  struct Case {
    double mode;
    int mono;
    int stereo;
  } cases[] = {{0, 1, 2}, {1, 1, 2}, {1.5, 1, 2}, {2, 1, 1}, {3, 1, 1}, {66, 1, 1}, {66.9, 1, 1}, {67, 1, 2}, {68, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The take is made active before the mode is written, so I_CHANMODE lands on the take whose
    // count is checked.
    for (auto [take, expected] : {std::pair{mono, c.mono}, std::pair{stereo, c.stereo}}) {
      fern_sim_set_active_take(raw_, take);
      set_take_value("I_CHANMODE", c.mode);
      int channels = -1;
      EXPECT_TRUE(GetMediaItemNumChannels(item(), &channels));
      EXPECT_EQ(channels, expected);
    }
  }
}

// What an item form did: its result, and whether it wrote an output.
struct Outcome {
  // The boolean the item form returned.
  bool ok;
  // True when any output place no longer holds its marker. Setters have no output, so for them it
  // stays false.
  bool wrote;
};

// Calls a getter with an output place holding a marker that no scene of these tests produces.
template <typename T>
T marker() {
  // For int and double outputs the marker is -7, a value no getter returns for the scenes below.
  return static_cast<T>(-7);
}
template <>
bool marker<bool>() {
  // A bool cannot hold -7. A successful mute read writes false, which counts as written, while a
  // failed one leaves true in place.
  return true;  // the scenes' items are not muted
}
template <typename T, typename Get>
Outcome read_with(Get get, MediaItem* item) {
  // Fill the output with the marker, call the getter, then compare. The comparison uses only ==,
  // so a NaN result would also count as written.
  T out = marker<T>();
  const bool ok = get(item, &out);
  return {ok, !(out == marker<T>())};
}
// For setters and for the end frame, which has no output place. Only ok is checked, and on failure
// wrote must be false, which always holds here.
Outcome written(bool ok) { return {ok, false}; }

struct Family {
  const char* name;
  int needs;  // 0 the item only, 1 the active take, 2 its source too
  // Runs one form against an item and reports what it did.
  Outcome (*call)(MediaItem*);
};

// EndTimeFrame returns 0 on failure, so its ok is read as a nonzero result. The complete scene
// depends on the fixture item's end giving a nonzero frame.
const Family families[] = {
    {"BitRate", 2, [](MediaItem* i) { return read_with<int>(GetMediaItemBitRate, i); }},
    {"SampleRate", 2, [](MediaItem* i) { return read_with<int>(GetMediaItemSampleRate, i); }},
    {"NumChannels", 2, [](MediaItem* i) { return read_with<int>(GetMediaItemNumChannels, i); }},
    {"ChannelMode", 1, [](MediaItem* i) { return read_with<int>(GetMediaItemChannelMode, i); }},
    {"SetChannelMode", 1, [](MediaItem* i) { return written(SetMediaItemChannelMode(i, 2)); }},
    {"Name", 1,
     [](MediaItem* i) {
       // Only the failing scenes check wrote. So a failed name read must leave the whole 4-byte
       // buffer as "##".
       char buffer[4] = "##";
       const bool ok = GetMediaItemName(i, buffer, 4);
       return Outcome{ok, std::string(buffer) != "##"};
     }},
    {"SetName", 1, [](MediaItem* i) { return written(SetMediaItemName(i, "x")); }},
    {"Pitch", 1, [](MediaItem* i) { return read_with<double>(GetMediaItemPitch, i); }},
    {"SetPitch", 1, [](MediaItem* i) { return written(SetMediaItemPitch(i, 1.0)); }},
    {"AddPitch", 1, [](MediaItem* i) { return written(SetMediaItemAddPitch(i, 1.0)); }},
    {"Rate", 1, [](MediaItem* i) { return read_with<double>(GetMediaItemRate, i); }},
    {"SetRate", 1, [](MediaItem* i) { return written(SetMediaItemRate(i, 1.0)); }},
    {"Mute", 0, [](MediaItem* i) { return read_with<bool>(GetMediaItemMute, i); }},
    {"SetMute", 0, [](MediaItem* i) { return written(SetMediaItemMute(i, false)); }},
    {"StartSeconds", 0, [](MediaItem* i) { return read_with<double>(GetMediaItemStartTimeSeconds, i); }},
    {"StartFrame", 0, [](MediaItem* i) { return read_with<int>(GetMediaItemStartTimeFrame, i); }},
    {"SetStartSeconds", 0, [](MediaItem* i) { return written(SetMediaItemStartTimeSeconds(i, 1.0)); }},
    {"SetStartFrame", 0, [](MediaItem* i) { return written(SetMediaItemStartTimeFrame(i, 30.0)); }},
    {"Length", 0, [](MediaItem* i) { return read_with<double>(GetMediaItemLength, i); }},
    {"EndTime", 0, [](MediaItem* i) { return read_with<double>(GetMediaItemEndTime, i); }},
    {"EndTimeFrame", 0, [](MediaItem* i) { return written(GetMediaItemEndTimeFrame(i) != 0); }},
    {"Fade", 0,
     [](MediaItem* i) {
       // All four outputs start at the marker. One changed value is enough to count as written, so
       // a failing call must touch none of them.
       int inShape = -7, outShape = -7;
       double inLength = -7, outLength = -7;
       const bool ok = GetMediaItemFade(i, &inShape, &inLength, &outShape, &outLength);
       return Outcome{ok, inShape != -7 || outShape != -7 || inLength != -7 || outLength != -7};
     }},
    {"SetFade", 0, [](MediaItem* i) { return written(SetMediaItemFade(i, 1, 0.5, 2, 0.5)); }},
    {"Volume", 0, [](MediaItem* i) { return read_with<double>(GetMediaItemVolume, i); }},
    {"SetVolume", 0, [](MediaItem* i) { return written(SetMediaItemVolume(i, -3.0)); }},
    {"AddVolume", 0, [](MediaItem* i) { return written(SetMediaItemAddVolume(i, -3.0)); }},
};

// A form fails when its need is at least the scene's failsFrom. For example, BitRate (needs 2)
// fails on the bare item with 12, while Mute (needs 0) succeeds on the sourceless item with stored
// code 0. Because the item is checked before the take and the take before the source, a bare item
// never reports 13. The complete scene (failsFrom 3) fails nothing.
TEST_F(ItemProperties, EachFamilyChecksItemThenTakeThenSourceAndLeavesOutputsOnFailure) {
  void* bare = fern_sim_add_item(track_, 20.0, 1.0);                         // no take
  void* sourceless = item_with_take(track_, 30.0, 1.0, "silent", nullptr);  // a take without a source
  // Gives the fixture item an active take with a real source, so the source-reading families can
  // succeed in the complete scene.
  fern_sim_add_take(raw_, "kick.wav", tone_source("kick.wav", 8000, 1, 0.1));
  struct Scene {
    const char* what;
    MediaItem* item;
    int failsFrom;  // families needing this much or more fail here
    int code;
  } scenes[] = {
      {"complete", item(), 3, 0}, {"invalid", nullptr, 0, 11}, {"no take", as_item(bare), 1, 12},
      {"no source", as_item(sourceless), 2, 13},
  };
  for (const Family& f : families) {
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(std::string(f.name) + ", " + scene.what);
      // Presetting 38 means a success must actively store 0, not just leave the code alone.
      Bridge_IF::set_errorCode(38);
      const bool fails = f.needs >= scene.failsFrom;
      const Outcome outcome = f.call(scene.item);
      EXPECT_EQ(outcome.ok, !fails);
      EXPECT_EQ(stored_code(), fails ? scene.code : 0);
      if (fails) {
        EXPECT_FALSE(outcome.wrote);
      }
    }
  }
}

// While a host setter is refused, most forms return false and store 14. The rate and fade setters
// still return true with code 0. The rate case is listed under both host setters.
TEST_F(ItemProperties, RefusedHostWritesFailWith14ExceptFadesAndRate) {
  struct Case {
    const char* setter;
    std::function<bool()> call;
    bool reported;
  } cases[] = {
      {"SetMediaItemTakeInfo_Value", [&] { return SetMediaItemChannelMode(item(), 3); }, true},
      {"SetMediaItemTakeInfo_Value", [&] { return SetMediaItemPitch(item(), 1.0); }, true},
      {"SetMediaItemTakeInfo_Value", [&] { return SetMediaItemAddPitch(item(), 1.0); }, true},
      {"SetMediaItemTakeInfo_Value", [&] { return SetMediaItemRate(item(), 2.0); }, false},
      {"GetSetMediaItemTakeInfo_String", [&] { return SetMediaItemName(item(), "x"); }, true},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemMute(item(), true); }, true},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemStartTimeSeconds(item(), 1.0); }, true},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemStartTimeFrame(item(), 1.0); }, true},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemVolume(item(), -6.0); }, true},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemAddVolume(item(), -6.0); }, true},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemFade(item(), 1, 1.0, 1, 1.0); }, false},
      {"SetMediaItemInfo_Value", [&] { return SetMediaItemRate(item(), 2.0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setter);
    // The refusal is switched on only for this case and off again after it, so the next case's
    // host setter still works.
    fern_sim_refuse(c.setter, 1);
    EXPECT_EQ(c.call(), !c.reported);
    EXPECT_EQ(stored_code(), c.reported ? 14 : 0);
    fern_sim_refuse(c.setter, 0);
  }
}

TEST_F(ItemProperties, WritesReachTheHostAndRedrawWhereTheyShow) {
  struct Case {
    const char* what;
    std::function<bool()> write;
    std::function<double()> read;
    double expected;
    bool redraws;
  } cases[] = {
      {"channel mode", [&] { return SetMediaItemChannelMode(item(), 3); }, [&] { return take_value("I_CHANMODE"); }, 3, true},
      {"mute", [&] { return SetMediaItemMute(item(), true); }, [&] { return item_value("B_MUTE"); }, 1, true},
      {"unmute", [&] { return SetMediaItemMute(item(), false); }, [&] { return item_value("B_MUTE"); }, 0, true},
      {"start", [&] { return SetMediaItemStartTimeSeconds(item(), 0.0); }, [&] { return item_value("D_POSITION"); }, 0, false},
      {"pitch", [&] { return SetMediaItemPitch(item(), -2.5); }, [&] { return take_value("D_PITCH"); }, -2.5, true},
      {"pitch added", [&] { return SetMediaItemAddPitch(item(), 1.0); }, [&] { return take_value("D_PITCH"); }, -1.5, true},
      {"volume", [&] { return SetMediaItemVolume(item(), 0.0); }, [&] { return item_value("D_VOL"); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the records makes the UpdateArrange count belong to this write alone.
    fern_sim_clear_records();
    EXPECT_TRUE(c.write());
    EXPECT_DOUBLE_EQ(c.read(), c.expected);
    EXPECT_EQ(fern_sim_call_count("UpdateArrange"), c.redraws ? 1 : 0);
  }
}

// Values pass through with only type conversion. B_MUTE 0.5 reads as muted and mode 3.9 reads as
// 3. The end is the fixture's start plus length: 2 + 10 = 12.
TEST_F(ItemProperties, ReadsPassHostValuesThrough) {
  set_item_value("B_MUTE", 0.5);  // any nonzero value is muted
  set_take_value("I_CHANMODE", 3.9);
  set_take_value("D_PITCH", -12.0);
  set_take_value("D_PLAYRATE", 0.5);
  bool muted = false;
  int mode = 0;
  double pitch = 0, rate = 0, start = 0, length = 0, end = 0;
  EXPECT_TRUE(GetMediaItemMute(item(), &muted));
  EXPECT_TRUE(GetMediaItemChannelMode(item(), &mode));
  EXPECT_TRUE(GetMediaItemPitch(item(), &pitch));
  EXPECT_TRUE(GetMediaItemRate(item(), &rate));
  EXPECT_TRUE(GetMediaItemStartTimeSeconds(item(), &start));
  EXPECT_TRUE(GetMediaItemLength(item(), &length));
  EXPECT_TRUE(GetMediaItemEndTime(item(), &end));
  EXPECT_TRUE(muted);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(pitch, -12.0);
  EXPECT_EQ(rate, 0.5);
  EXPECT_EQ(start, 2.0);
  EXPECT_EQ(length, 10.0);
  EXPECT_EQ(end, 12.0);
}

TEST_F(ItemProperties, FramesFromSecondsScaleInTheHostsOrderAndCutTowardZero) {
  struct Case {
    double fps;
    double seconds;
    int frames;
  } cases[] = {{25, 1.5, 37}, {30, 1.0 / 3.0, 9}, {29.97, 1.0, 29}, {30, 0.0, 0}, {24, 0.999, 23}, {60, 2.0, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    fern_sim_set_frame_rate(nullptr, c.fps, 0);
    set_item_value("D_POSITION", c.seconds);
    // A zero length makes the end frame equal the start frame.
    set_item_value("D_LENGTH", 0.0);
    int frames = -1;
    EXPECT_TRUE(GetMediaItemStartTimeFrame(item(), &frames));
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(GetMediaItemEndTimeFrame(item()), c.frames);
  }
  // The end is start plus length.
  fern_sim_set_frame_rate(nullptr, 25, 0);
  // The end is 1.0 + 0.5 = 1.5 s, and 1.5 × 25 = 37.5, which gives 37.
  set_item_value("D_POSITION", 1.0);
  set_item_value("D_LENGTH", 0.5);
  EXPECT_EQ(GetMediaItemEndTimeFrame(item()), 37);
}

// Reading uses the rate of the item's own project: 1.5 × 25 = 37.5 gives 37, and the end 2.0 × 25
// gives 50. Writing 30 frames uses the current project's 30 fps and lands at 1.0 s.
TEST_F(ItemProperties, FramesAreReadAtTheItemsProjectRateAndSetAtTheCurrentOne) {
  void* other = fern_sim_add_project(nullptr);  // open, not current
  fern_sim_set_frame_rate(other, 25, 0);
  fern_sim_set_frame_rate(nullptr, 30, 0);
  MediaItem* far = as_item(item_with_take(fern_sim_add_track(other), 1.5, 0.5));
  int frames = -1;
  EXPECT_TRUE(GetMediaItemStartTimeFrame(far, &frames));
  EXPECT_EQ(frames, 37);
  EXPECT_EQ(GetMediaItemEndTimeFrame(far), 50);
  EXPECT_TRUE(SetMediaItemStartTimeFrame(far, 30.0));
  EXPECT_EQ(fern_sim_get_item_value(far, "D_POSITION"), 1.0);
}

// A null item gives 0 with 11. Once the frame-rate function is hidden and the bindings are fetched
// again through bind_all, a valid item gives 0 with code 1.
TEST_F(ItemProperties, EndFrameFailsWithZeroAndItsCode) {
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(GetMediaItemEndTimeFrame(nullptr), 0);
  EXPECT_EQ(stored_code(), 11);
  fern_sim_hide("TimeMap_curFrameRate", 1);
  host_api::bind_all(&fern_sim_get_func);
  EXPECT_EQ(GetMediaItemEndTimeFrame(item()), 0);
  EXPECT_EQ(stored_code(), 1);
}

// Negative starts, in seconds or frames, are refused with 15 and leave the start at 2.0. Frame
// values, fractional ones included, are divided by the current 29.97 fps, so 30 frames become 30 /
// 29.97 ≈ 1.001 s.
TEST_F(ItemProperties, StartTimesRefuseNegativesAndSetFramesAtTheCurrentRate) {
  struct Case {
    const char* what;
    std::function<bool()> set;
    int code;
    double position;
  } cases[] = {
      {"-0.001 s", [&] { return SetMediaItemStartTimeSeconds(item(), -0.001); }, 15, 2.0},
      {"-1 frame", [&] { return SetMediaItemStartTimeFrame(item(), -1.0); }, 15, 2.0},
      {"0 s", [&] { return SetMediaItemStartTimeSeconds(item(), 0.0); }, 0, 0.0},
      {"0 frames", [&] { return SetMediaItemStartTimeFrame(item(), 0.0); }, 0, 0.0},
      {"30 frames", [&] { return SetMediaItemStartTimeFrame(item(), 30.0); }, 0, 30.0 / 29.97},
      {"7.5 frames", [&] { return SetMediaItemStartTimeFrame(item(), 7.5); }, 0, 7.5 / 29.97},
  };
  fern_sim_set_frame_rate(nullptr, 29.97, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The start is reset each case so a refused write can be told apart from one that happened.
    set_item_value("D_POSITION", 2.0);
    EXPECT_EQ(c.set(), c.code == 0);
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_DOUBLE_EQ(item_value("D_POSITION"), c.position);
  }
}

// Zero, negative and NaN frame rates all fail with code 1 before anything is written, so the start
// stays at the fixture's 2.0.
TEST_F(ItemProperties, SettingFramesWithoutAUsableFrameRateFailsAndLeavesTheStart) {
  for (double fps : {0.0, -25.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(fps);
    fern_sim_set_frame_rate(nullptr, fps, 0);
    EXPECT_FALSE(SetMediaItemStartTimeFrame(item(), 30.0));
    EXPECT_EQ(stored_code(), 1);
    EXPECT_EQ(item_value("D_POSITION"), 2.0);
  }
}

// Lengths are rounded to two decimals, so 0.123 gives 0.12 and 0.125 gives 0.13. Shapes are cut
// toward zero, so 2.7 gives 2. The setter writes all four values and redraws only once.
TEST_F(ItemProperties, FadesRoundLengthsAndCutShapes) {
  set_item_value("D_FADEINLEN", 0.123);
  set_item_value("D_FADEOUTLEN", 0.125);
  set_item_value("C_FADEINSHAPE", 2.7);
  set_item_value("C_FADEOUTSHAPE", 5.0);
  int inShape = 0, outShape = 0;
  double inLength = 0, outLength = 0;
  ASSERT_TRUE(GetMediaItemFade(item(), &inShape, &inLength, &outShape, &outLength));
  EXPECT_EQ(inLength, 0.12);
  EXPECT_EQ(outLength, 0.13);
  EXPECT_EQ(inShape, 2);
  EXPECT_EQ(outShape, 5);

  fern_sim_clear_records();
  EXPECT_TRUE(SetMediaItemFade(item(), 1, 0.5, 3, 0.25));
  EXPECT_EQ(item_value("C_FADEINSHAPE"), 1.0);
  EXPECT_EQ(item_value("D_FADEINLEN"), 0.5);
  EXPECT_EQ(item_value("C_FADEOUTSHAPE"), 3.0);
  EXPECT_EQ(item_value("D_FADEOUTLEN"), 0.25);
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 1);
}

// The read is 20·log10(gain) rounded to two decimals: 0.5 gives -6.02, 2 gives 6.02, and 0 gives
// -infinity. Adding works from the stored gain, not the rounded read: -6.02 + 6.0206 would give
// about 1.00007, outside the 1e-5 tolerance, yet 0.5 plus 6.0206 dB lands on 1.0. A zero gain
// stays zero whatever is added.
TEST_F(ItemProperties, VolumeTravelsInDecibels) {
  struct Case {
    double gain;
    double dB;
    double add;
    double gainAfter;
  } cases[] = {
      {0.5, -6.02, 6.0206, 1.0},  {1.0, 0.0, -6.0206, 0.5}, {2.0, 6.02, 0.0, 2.0},
      {0.0, -std::numeric_limits<double>::infinity(), 12.0, 0.0},  // silence stays silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    set_item_value("D_VOL", c.gain);
    double dB = 99;
    EXPECT_TRUE(GetMediaItemVolume(item(), &dB));
    EXPECT_EQ(dB, c.dB);
    EXPECT_TRUE(SetMediaItemAddVolume(item(), c.add));
    EXPECT_NEAR(item_value("D_VOL"), c.gainAfter, 1e-5);
  }
  // Setting -6.0206 dB stores a gain of about 0.5.
  EXPECT_TRUE(SetMediaItemVolume(item(), -6.0206));
  EXPECT_NEAR(item_value("D_VOL"), 0.5, 1e-5);
}

// The length and both fades are scaled by the old rate over the new one. Going from 1 to 2 turns
// 10 into 5 and 1 into 0.5, with one redraw. Going from 2 to 0.5 is a factor of 4, turning 5 into
// 20 and 0.5 into 2.
TEST_F(ItemProperties, NewRateRescalesLengthAndFades) {
  set_item_value("D_FADEINLEN", 1.0);
  set_item_value("D_FADEOUTLEN", 1.0);
  fern_sim_clear_records();
  EXPECT_TRUE(SetMediaItemRate(item(), 2.0));
  EXPECT_EQ(take_value("D_PLAYRATE"), 2.0);
  EXPECT_EQ(item_value("D_LENGTH"), 5.0);
  EXPECT_EQ(item_value("D_FADEINLEN"), 0.5);
  EXPECT_EQ(item_value("D_FADEOUTLEN"), 0.5);
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 1);
  EXPECT_TRUE(SetMediaItemRate(item(), 0.5));  // scaled against the stored rate
  EXPECT_EQ(item_value("D_LENGTH"), 20.0);
  EXPECT_EQ(item_value("D_FADEINLEN"), 2.0);
}

// Rates of zero, below zero and NaN store 23 and leave the rate at 1.0 and the length at 10.0.
// Once the active take is removed, the same zero reports 12 instead.
TEST_F(ItemProperties, RatesOfZeroOrBelowAreRefusedWith23AndChangeNothing) {
  for (double rate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(rate);
    EXPECT_FALSE(SetMediaItemRate(item(), rate));
    EXPECT_EQ(stored_code(), 23);
    EXPECT_EQ(take_value("D_PLAYRATE"), 1.0);
    EXPECT_EQ(item_value("D_LENGTH"), 10.0);
  }
  fern_sim_set_active_take(raw_, nullptr);
  EXPECT_FALSE(SetMediaItemRate(item(), 0.0));
  EXPECT_EQ(stored_code(), 12);  // the take is checked before the value
}

}  // namespace
