/*
 * Tests GAINSMITH's volume setting against the host simulation. A LoudnessRecord table, matched
 * against the item's take name, gives a target loudness. The volume type selects a momentary
 * maximum, average RMS, max peak or the table value alone. The item's D_VOL is then set so that
 * measuring again gives the target less the additional volume. The fixture adds a two-second tone
 * item named kick_01 and a table whose single empty-named record gives -18. Loudness is read back
 * through NF_ functions taken from the simulation. The remaining tests cover missing functions,
 * unusable items, non-finite volumes, and the index and list forms.
 */
#include "host/GAINSMITH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/qv_error.h"
#include "core/utility/common.h"
#include "tests/host/host_fixture.h"

namespace {

namespace gs = qv_api::GAINSMITH;
using qv_object::LoudnessRecord;
using qv_object::MiddlewareInfo;

// Keeps the order of the rows, which matters because lookup takes the first matching record.
std::vector<LoudnessRecord> table_of(const std::vector<std::pair<std::string, double>>& rows) {
  std::vector<LoudnessRecord> table(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    table[i].Name->set(rows[i].first);
    table[i].Loudness->set(rows[i].second);
  }
  return table;
}

// The SWS measurements as a script would take them again after the call.
double momentary_max(MediaItem_Take* take) {
  auto analyze = reinterpret_cast<sws_api::NF_AnalyzeTakeLoudness_fn>(fern_sim_get_func("NF_AnalyzeTakeLoudness"));
  double out[6] = {};
  analyze(take, false, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
  // The sixth output is the value these tests use as the momentary maximum.
  return out[5];
}
double average_rms(MediaItem* item) {
  return reinterpret_cast<sws_api::NF_GetMediaItemAverageRMS_fn>(fern_sim_get_func("NF_GetMediaItemAverageRMS"))(item);
}
double max_peak(MediaItem* item) {
  return reinterpret_cast<sws_api::NF_GetMediaItemMaxPeak_fn>(fern_sim_get_func("NF_GetMediaItemMaxPeak"))(item);
}

constexpr double kTarget = -18.0;

// Two seconds of a 1 kHz tone at half scale in an item named kick_01, and a table that
// gives every item -18.
class Gainsmith : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    item_ = add_tone_item("kick_01.wav", 0.0, 2.0);
    take_ = GetActiveTake(item_);
  }
  // Converts the item's linear D_VOL to decibels.
  double volume_dB(MediaItem* item) const { return qv_utility::to_dB(fern_sim_get_item_value(item, "D_VOL")); }
  // type is an int so that tests can also pass values outside the named types, such as 7 and -1.
  int set(MediaItem* item, int type, double additional = 0.0) {
    return gs::GAINSMITH_SetVolumeForMediaItem(item, table_, static_cast<gs::VolumeType>(type), additional);
  }
  int code() const { return Bridge_IF::last_errorCode(); }

  MediaItem* item_ = nullptr;
  MediaItem_Take* take_ = nullptr;
  // An empty name matches every item, so every item gets -18.
  std::vector<LoudnessRecord> table_ = table_of({{"", kTarget}});
};

TEST_F(Gainsmith, TheFirstMatchingRecordElseTheLastDefaultGivesTheTarget) {
  struct Case {
    const char* item_name;
    std::vector<std::pair<std::string, double>> table;
    bool found;
    double loudness;
  } cases[] = {
      {"snare", {{"", -20}, {"snare", -1}}, true, -20},
      {"kick_01", {{"kick", -18}, {"default", -23}}, true, -18},
      {"kick_01", {{"default", -23}, {"kick", -18}}, true, -18},
      {"snare", {{"kick", -18}, {"default", -23}}, true, -23},
      {"snare", {{"default", -23}, {"kick", -18}, {"default", -30}}, true, -30},
      {"Kick_01", {{"kick", -18}, {"default", -23}}, true, -23},
      {"Kick_01", {{"kick", -18}}, false, 0},
      {"kick_01", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item_name);
    // Each case adds another take to the same item, with the case's name.
    fern_sim_add_take(item_, (std::string(c.item_name) + ".wav").c_str(), nullptr);
    std::vector<LoudnessRecord> table = table_of(c.table);
    double loudness = 0.0;
    EXPECT_EQ(gs::GAINSMITH_GetLoudnessInTable(item_, table, loudness), c.found);
    EXPECT_EQ(loudness, c.loudness);
  }
}

TEST_F(Gainsmith, MeasuringAgainGivesTheTargetLessTheAdditionalVolume) {
  struct Case {
    int type;
    double additional;
    std::function<double()> measure;
  };
  auto momentary = [&] { return momentary_max(take_); };
  auto rms = [&] { return average_rms(item_); };
  auto peak = [&] { return max_peak(item_); };
  const Case cases[] = {
      {0, 0.0, momentary}, {0, -3.0, momentary}, {1, 0.0, momentary}, {1, 4.5, momentary}, {2, 0.0, rms},
      {2, -3.0, rms},      {3, 0.0, peak},       {3, 2.0, peak},      {7, 0.0, momentary}, {-1, -3.0, momentary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", additional " << c.additional);
    fern_sim_set_item_value(item_, "D_VOL", 1.0);
    // The tone must start more than 3 dB above the target, so a call that changed nothing would
    // fail the check below.
    ASSERT_GT(c.measure(), kTarget + 3.0);  // a real change is needed
    // A nonzero code beforehand shows that a success clears it to 0.
    Bridge_IF::set_errorCode(38);
    EXPECT_EQ(set(item_, c.type, c.additional), 0);
    EXPECT_EQ(code(), 0);
    // For example, a target of -18 with additional -3 gives -15.
    EXPECT_NEAR(c.measure(), kTarget - c.additional, 0.05);
  }
}

TEST_F(Gainsmith, TableOnlyTypeSetsTheTargetWithoutMeasuringOrReadingTheItem) {
  fern_sim_clear_records();
  // -18 - (-3) = -15 dB is written directly.
  EXPECT_EQ(set(item_, gs::TableOnly, -3.0), 0);
  EXPECT_NEAR(volume_dB(item_), kTarget + 3.0, 1e-6);
  for (const char* f : {"NF_AnalyzeTakeLoudness", "NF_GetMediaItemAverageRMS", "NF_GetMediaItemMaxPeak",
                        "GetMediaItemInfo_Value"}) {
    // Zero calls show that nothing was measured and the item's info was not read.
    EXPECT_EQ(fern_sim_call_count(f), 0) << f;
  }
}

TEST_F(Gainsmith, QuietItemsAndMeasurementsDecideWhetherTheVolumeChanges) {
  struct Case {
    const char* name;
    double seconds;
    double take_gain;  // the take's own volume, which the measurements hear
    double item_dB;
    int type;
    bool changed;
    std::function<double(MediaItem*)> measure;
  };
  auto momentary = [](MediaItem* item) { return momentary_max(GetActiveTake(item)); };
  // After the RMS fallback, average RMS plus 3.3 equals the target, so RMS ends 3.3 dB below -18.
  auto rms_based = [](MediaItem* item) { return average_rms(item) + 3.3; };
  const Case cases[] = {
      {"item below -60 dB: type 0 keeps it", 2.0, 1e4, -70.0, 0, false, nullptr},
      {"item below -60 dB, loud measurement: type 1 changes it", 2.0, 1e4, -70.0, 1, true, momentary},
      // A momentary maximum far below -100 still is a measurement for type 0.
      {"very quiet item: type 0 uses the measurement", 2.0, 1e-7, 0.0, 0, true, momentary},
      {"very quiet item: type 1 uses RMS, too low to change", 2.0, 1e-7, 0.0, 1, false, nullptr},
      {"shorter than a momentary window: type 1 uses RMS", 0.2, 1.0, 0.0, 1, true, rms_based},
      {"silence: RMS too low to change", 2.0, 0.0, 0.0, 2, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaItem* item = add_tone_item("quiet.wav", 10.0, c.seconds);
    // The take's gain changes what the measurements hear but leaves the item's D_VOL alone.
    fern_sim_set_take_value(GetActiveTake(item), "D_VOL", c.take_gain);
    fern_sim_set_item_value(item, "D_VOL", qv_utility::to_reaper_volume(c.item_dB));
    fern_sim_clear_records();
    EXPECT_EQ(set(item, c.type), 0);
    // An unchanged item is still written once, with its own value.
    EXPECT_EQ(fern_sim_call_count("SetMediaItemInfo_Value"), 1);  // written, changed or not
    if (c.changed) {
      EXPECT_NEAR(c.measure(item), kTarget, 0.05);
    } else {
      EXPECT_NEAR(volume_dB(item), c.item_dB, 1e-6);
    }
  }
}

TEST_F(Gainsmith, AMeasurementWithoutAValueFailsWith1InsteadOfAnInfiniteGain) {
  MediaItem* short_item = add_tone_item("short.wav", 10.0, 0.2);  // no whole momentary window
  // A 0.2 s item has no momentary maximum, so the call fails with 1 and code Unexpected and D_VOL
  // stays 1.
  EXPECT_EQ(set(short_item, gs::MomentaryMax), 1);
  EXPECT_EQ(code(), qv_error::Unexpected);
  EXPECT_EQ(fern_sim_get_item_value(short_item, "D_VOL"), 1.0);
}

TEST_F(Gainsmith, TheMeasurementCountsRoundedUpToTwoDecimals) {
  auto momentary = [&] { return momentary_max(take_); };
  auto rms = [&] { return average_rms(item_); };
  auto peak = [&] { return max_peak(item_); };
  const struct {
    int type;
    std::function<double()> measure;
  } cases[] = {{0, momentary}, {1, momentary}, {2, rms}, {3, peak}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fern_sim_set_item_value(item_, "D_VOL", 1.0);  // 0 dB
    const double measured = c.measure();
    // round_up never lowers the value (for example -6.0213 becomes -6.02), and the gain comes from
    // the rounded value, so D_VOL equals to_reaper_volume(-18 - rounded) exactly.
    const double rounded = qv_utility::round_up(measured, 2);
    ASSERT_GT(rounded - measured, 1e-4);  // the rounding must show in the gain
    EXPECT_EQ(set(item_, c.type), 0);
    EXPECT_EQ(fern_sim_get_item_value(item_, "D_VOL"), qv_utility::to_reaper_volume(kTarget - rounded));
  }
}

TEST_F(Gainsmith, AVolumeThatIsNotFiniteFailsWith1AndIsNeverWritten) {
  const double nan = std::nan("");
  const struct {
    const char* name;
    int type;
    double loudness;
    double additional;
    double gain;  // the item's D_VOL before the call
  } cases[] = {
      {"an infinite table loudness", gs::TableOnly, HUGE_VAL, 0.0, 1.0},
      {"an additional volume without a value, table only", gs::TableOnly, kTarget, nan, 1.0},
      {"an additional volume without a value, measured", gs::AverageRms, kTarget, nan, 1.0},
      // A polarity-flipped item has no volume in decibels.
      {"a negative gain, momentary maximum", gs::MomentaryMax, kTarget, 0.0, -0.5},
      {"a negative gain, average RMS", gs::AverageRms, kTarget, 0.0, -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table_ = table_of({{"", c.loudness}});
    fern_sim_set_item_value(item_, "D_VOL", c.gain);
    fern_sim_clear_records();
    // The check fails before any write, so D_VOL keeps its value and SetMediaItemInfo_Value is
    // never called.
    EXPECT_EQ(set(item_, c.type, c.additional), 1);
    EXPECT_EQ(code(), qv_error::Unexpected);
    EXPECT_EQ(fern_sim_get_item_value(item_, "D_VOL"), c.gain);
    EXPECT_EQ(fern_sim_call_count("SetMediaItemInfo_Value"), 0);
  }
}

TEST_F(Gainsmith, AnItemWithSeveralTakesIsMeasuredOnItsSecondTake) {
  MediaItem* item = add_tone_item("kick_a.wav", 10.0, 2.0, 0.9);
  MediaItem_Take* second = add_tone_take(item, "kick_b.wav", 2.0, 0.1);
  MediaItem_Take* third = add_tone_take(item, "kick_c.wav", 2.0, 0.7);
  // Whether the first or the third take is active, the second take measures at the target after
  // the call.
  for (MediaItem_Take* active : {GetMediaItemTake(item, 0), third}) {
    fern_sim_set_active_take(item, active);
    fern_sim_set_item_value(item, "D_VOL", 1.0);
    EXPECT_EQ(set(item, gs::MomentaryMax), 0);
    EXPECT_NEAR(momentary_max(second), kTarget, 0.05);
  }
}

TEST_F(Gainsmith, MissingSwsFunctionsFailWith25AfterTheDialogWhateverTheItem) {
  for (const char* missing : {"NF_AnalyzeTakeLoudness", "NF_GetMediaItemMaxPeak", "NF_GetMediaItemAverageRMS"}) {
    SCOPED_TRACE(missing);
    fern_sim_hide(missing, 1);
    fern_sim_clear_records();
    // With any one NF_ function hidden, even TableOnly, which measures nothing, fails with
    // SwsFunctionMissing. So does a null item, and each call shows one dialog of type 4 naming
    // QV_GAINSMITH_SetVolume.
    EXPECT_EQ(set(item_, gs::TableOnly), 1);
    EXPECT_EQ(code(), qv_error::SwsFunctionMissing);
    EXPECT_EQ(set(nullptr, gs::TableOnly), 1);
    EXPECT_EQ(code(), qv_error::SwsFunctionMissing);
    EXPECT_EQ(fern_sim_message_box_count(), 2);
    EXPECT_EQ(fern_sim_message_box_type(0), 4);
    EXPECT_NE(std::string(fern_sim_message_box_text(0)).find("QV_GAINSMITH_SetVolume"), std::string::npos);
    EXPECT_EQ(fern_sim_get_item_value(item_, "D_VOL"), 1.0);
    // Shows the function again before the next one is hidden.
    fern_sim_hide(missing, 0);
  }
}

TEST_F(Gainsmith, AfterTheHostUnloadedTheLibraryNothingIsLookedUpOrShown) {
  // With reaper_plugin null, nothing is looked up: NF_AnalyzeTakeLoudness stays null, the call
  // fails with SwsFunctionMissing, and no dialog appears.
  reaper_plugin = nullptr;  // as the host's unload call leaves it
  fern_sim_clear_records();
  EXPECT_EQ(set(item_, gs::MomentaryMaxOrRms), 1);
  EXPECT_EQ(code(), qv_error::SwsFunctionMissing);
  EXPECT_EQ(fern_sim_message_box_count(), 0);
  EXPECT_EQ(gs::NF_AnalyzeTakeLoudness, nullptr);
  EXPECT_EQ(fern_sim_get_item_value(item_, "D_VOL"), 1.0);
}

TEST_F(Gainsmith, ItemsThatCannotBeMatchedFailWithTheirCodeAndKeepTheirVolume) {
  void* track = fern_sim_add_track(nullptr);
  void* deleted = fern_sim_add_item(track, 0.0, 1.0);
  void* no_takes = fern_sim_add_item(track, 0.0, 1.0);
  void* no_active = fern_sim_add_item(track, 1.0, 1.0);
  add_tone_take(no_active, "kick_02.wav", 1.0, 0.5);
  fern_sim_set_active_take(no_active, nullptr);
  MediaItem* snare = add_tone_item("snare.wav", 3.0, 1.0);
  // Deleted last, so that no later object takes its memory.
  DeleteTrackMediaItem(static_cast<MediaTrack*>(track), static_cast<MediaItem*>(deleted));
  struct Case {
    const char* name;
    void* item;
    std::vector<std::pair<std::string, double>> table;
    int code;
  } cases[] = {
      {"no item", nullptr, {{"", kTarget}}, qv_error::InvalidMediaItem},
      {"a deleted item", deleted, {{"", kTarget}}, qv_error::InvalidMediaItem},
      {"an item without takes", no_takes, {{"", kTarget}}, qv_error::NoActiveTake},
      {"an item without an active take", no_active, {{"", kTarget}}, qv_error::NoActiveTake},
      {"no record for the name", snare, {{"kick", kTarget}}, qv_error::NoLoudnessEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fern_sim_clear_records();
    for (int type : {gs::MomentaryMax, gs::MomentaryMaxOrRms, gs::AverageRms}) {
      std::vector<LoudnessRecord> table = table_of(c.table);
      EXPECT_EQ(gs::GAINSMITH_SetVolumeForMediaItem(static_cast<MediaItem*>(c.item), table,
                                                   static_cast<gs::VolumeType>(type), 0.0),
                1);
      EXPECT_EQ(code(), c.code);
    }
    EXPECT_EQ(fern_sim_call_count("SetMediaItemInfo_Value"), 0);
    EXPECT_EQ(fern_sim_call_count("NF_AnalyzeTakeLoudness"), 0);
  }
}

TEST_F(Gainsmith, IndexFormsFindTheItemOrFailWith11) {
  fern_sim_set_item_selected(item_, 1);
  struct Case {
    const char* name;
    std::function<int()> call;
    int code;
  } cases[] = {
      {"by index", [&] { return gs::GAINSMITH_SetVolumeForMediaId(nullptr, 0, table_, gs::AverageRms, 0.0); }, 0},
      {"by selected index",
       [&] { return gs::GAINSMITH_SetVolumeForSelectedMediaId(nullptr, 0, table_, gs::AverageRms, 0.0); }, 0},
      {"no item at the index",
       [&] { return gs::GAINSMITH_SetVolumeForMediaId(nullptr, 5, table_, gs::AverageRms, 0.0); },
       qv_error::InvalidMediaItem},
      {"no selected item at the index",
       [&] { return gs::GAINSMITH_SetVolumeForSelectedMediaId(nullptr, 1, table_, gs::AverageRms, 0.0); },
       qv_error::InvalidMediaItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fern_sim_set_item_value(item_, "D_VOL", 1.0);
    Bridge_IF::set_errorCode(38);
    // The return value is 0 on success and 1 on failure; the code tells which failure.
    EXPECT_EQ(c.call(), c.code == 0 ? 0 : 1);
    EXPECT_EQ(code(), c.code);
    if (c.code == 0) {
      EXPECT_NEAR(average_rms(item_), kTarget, 0.05);
    }
  }
}

TEST_F(Gainsmith, TheListFormGoesOnPastFailedItemsAndReports26) {
  // No companion keeps codes in this test program: the list form must still see failures.
  ASSERT_EQ(Bridge_IF::get_errorCode(), 0);
  MediaItem* other = add_tone_item("kick_02.wav", 5.0, 2.0);
  // The null entry fails, but the list goes on and still sets other.
  std::vector<MediaItem*> items = {item_, nullptr, other};
  std::vector<MiddlewareInfo> additional(3);
  additional[0].Item->set(item_);
  additional[0].Volume->set(-3.0);
  additional[1].Item->set(item_);  // a later entry for the same item does not count
  additional[1].Volume->set(-10.0);
  additional[2].Item->set(nullptr);
  additional[2].Volume->set(6.0);
  EXPECT_EQ(gs::GAINSMITH_SetVolumeForMediaItemList(items, table_, gs::AverageRms, additional), 1);
  EXPECT_EQ(code(), qv_error::ListElementFailed);
  // item_ uses its first additional entry, -3, so its RMS ends at -15. other has no entry and
  // reaches -18, unaffected by the 6 given for a null item.
  EXPECT_NEAR(average_rms(item_), kTarget + 3.0, 0.05);
  EXPECT_NEAR(average_rms(other), kTarget, 0.05);

  std::vector<MediaItem*> good = {other};
  // A list of only good items returns 0 and clears the code, and an empty list also returns 0.
  EXPECT_EQ(gs::GAINSMITH_SetVolumeForMediaItemList(good, table_, gs::AverageRms, additional), 0);
  EXPECT_EQ(code(), 0);
  std::vector<MediaItem*> none;
  EXPECT_EQ(gs::GAINSMITH_SetVolumeForMediaItemList(none, table_, gs::AverageRms, additional), 0);

  // Hiding an NF_ function makes the one good item fail, so the list reports ListElementFailed.
  fern_sim_hide("NF_GetMediaItemMaxPeak", 1);
  fern_sim_clear_records();
  EXPECT_EQ(gs::GAINSMITH_SetVolumeForMediaItemList(good, table_, gs::AverageRms, additional), 1);
  EXPECT_EQ(code(), qv_error::ListElementFailed);
  EXPECT_EQ(fern_sim_message_box_count(), 1);  // the dialog once per item
}

}  // namespace
