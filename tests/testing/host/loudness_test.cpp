// The simulator's SWS loudness functions.
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/host/reaper_api.h"
#include "sdk/host/sws_api.h"
#include "tests/host/host_fixture.h"
#include "testing/host/host_sim.h"

namespace {

// Results of one measurement; analysed holds what NF_AnalyzeTakeLoudness returned.
struct Measures {
  bool analysed = false;
  double momentary = 0.0;
  double integrated = 0.0;
  double rms = 0.0;
  double peak = 0.0;
};

// The three functions are looked up by name in the simulator. Momentary and integrated start at
// 123 so a test can see whether a failed analysis wrote them; range, true peak, position and
// short-term are discarded.
Measures measure(MediaItem* item, MediaItem_Take* take) {
  auto analyze = reinterpret_cast<sws_api::NF_AnalyzeTakeLoudness_fn>(fern_sim_get_func("NF_AnalyzeTakeLoudness"));
  auto rms = reinterpret_cast<sws_api::NF_GetMediaItemAverageRMS_fn>(fern_sim_get_func("NF_GetMediaItemAverageRMS"));
  auto peak = reinterpret_cast<sws_api::NF_GetMediaItemMaxPeak_fn>(fern_sim_get_func("NF_GetMediaItemMaxPeak"));
  Measures m;
  double range = 0, true_peak = 0, position = 0, short_term = 0;
  m.momentary = m.integrated = 123.0;
  m.analysed = analyze(take, false, &m.integrated, &range, &true_peak, &position, &short_term, &m.momentary);
  m.rms = rms(item);
  m.peak = peak(item);
  return m;
}

using SimLoudness = fern_test::HostTest;

// A sine at 0.5 peaks at 20·log10(0.5) ≈ -6.02 dB, and its RMS is 3.01 dB lower, at -9.03 dB.
TEST_F(SimLoudness, ASineAtHalfScaleMeasuresAsTheStandardSays) {
  MediaItem* item = add_tone_item("a.wav", 0.0, 2.0, 0.5);
  const Measures m = measure(item, GetActiveTake(item));
  EXPECT_TRUE(m.analysed);
  EXPECT_NEAR(m.peak, -6.02, 0.01);
  EXPECT_NEAR(m.rms, -9.03, 0.01);
  // A 1 kHz sine on one channel reads 3.01 dB below its peak level, K-weighting near 0 dB.
  EXPECT_NEAR(m.momentary, -9.03, 0.1);
  EXPECT_NEAR(m.integrated, -9.03, 0.1);
}

TEST_F(SimLoudness, MeasurementsFollowTheItemAndTakeVolumeDecibelForDecibel) {
  MediaItem* item = add_tone_item("a.wav", 0.0, 2.0, 0.5);
  MediaItem_Take* take = GetActiveTake(item);
  const Measures before = measure(item, take);
  fern_sim_set_item_value(item, "D_VOL", 0.5);
  fern_sim_set_take_value(take, "D_VOL", 0.1);
  const Measures after = measure(item, take);
  // Item volume 0.5 times take volume 0.1 gives 0.05, or about -26.02 dB, for every measure.
  const double change = 20.0 * std::log10(0.05);
  EXPECT_NEAR(after.momentary - before.momentary, change, 1e-4);
  EXPECT_NEAR(after.rms - before.rms, change, 1e-4);
  EXPECT_NEAR(after.peak - before.peak, change, 1e-4);
}

// A 0.3 s tone is still analysed but has no momentary value, though its RMS holds. Silence gives
// -HUGE_VAL for each measure. A null take fails analysis, and a null item's RMS is -HUGE_VAL.
TEST_F(SimLoudness, ShortSilentAndUnknownTakesHaveNoValue) {
  MediaItem* short_item = add_tone_item("short.wav", 0.0, 0.3, 0.5);
  const Measures s = measure(short_item, GetActiveTake(short_item));
  EXPECT_TRUE(s.analysed);
  EXPECT_EQ(s.momentary, -HUGE_VAL);  // no whole 400 ms window
  EXPECT_NEAR(s.rms, -9.03, 0.01);

  MediaItem* silent = add_tone_item("silent.wav", 1.0, 1.0, 0.0);
  const Measures z = measure(silent, GetActiveTake(silent));
  EXPECT_EQ(z.momentary, -HUGE_VAL);
  EXPECT_EQ(z.rms, -HUGE_VAL);
  EXPECT_EQ(z.peak, -HUGE_VAL);

  const Measures unknown = measure(nullptr, nullptr);
  EXPECT_FALSE(unknown.analysed);
  EXPECT_EQ(unknown.momentary, 123.0);  // outputs untouched
  EXPECT_EQ(unknown.rms, -HUGE_VAL);
}

// Each function is hidden on its own, and the lookup stops finding only that name.
TEST_F(SimLoudness, EachFunctionCanBeMissing) {
  for (const char* name : {"NF_AnalyzeTakeLoudness", "NF_GetMediaItemAverageRMS", "NF_GetMediaItemMaxPeak"}) {
    auto* record = static_cast<reaper_plugin_info_t*>(fern_sim_plugin_info());
    EXPECT_NE(record->GetFunc(name), nullptr) << name;
    fern_sim_hide(name, 1);
    EXPECT_EQ(record->GetFunc(name), nullptr) << name;
  }
}

}  // namespace
