// Peak lists of items, computed by the simulated host from real samples.
#include "host/mediaItem_peaks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/host/host_fixture.h"
#include "tests/thrown_code.h"

namespace {

using namespace qv_api::mediaItem;
using fern_test::as_item;
using fern_test::thrown_code;

constexpr int Rate = 8000;  // 8 frames per millisecond

class PeakLists : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    track_ = fern_sim_add_track(nullptr);
  }
  // A source whose millisecond k holds the sample value high[k] in its first half and low[k] in
  // its second half, written exactly.
  void* source_of(const std::vector<double>& high, const std::vector<double>& low) {
    std::vector<double> samples;
    for (size_t k = 0; k < high.size(); ++k) {
      samples.insert(samples.end(), Rate / 2000, high[k]);
      samples.insert(samples.end(), Rate / 2000, low[k]);
    }
    const std::string path = file("levels" + std::to_string(++files_) + ".wav");
    EXPECT_EQ(fern_sim_write_samples(path.c_str(), Rate, 1, samples.data(), static_cast<long long>(samples.size()),
                                     "DOUBLE"),
              0);
    return fern_sim_open_source(path.c_str());
  }
  MediaItem* item_playing(void* source, double position, double length) {
    return as_item(item_with_take(track_, position, length, "levels.wav", source));
  }
  void* track_ = nullptr;
  int files_ = 0;
};

TEST_F(PeakLists, LevelsAreQuantisedDecibelsOfBothPeaksPerMillisecond) {
  struct Case {
    double high, low;
    double maxPeak, minPeak;
  } cases[] = {
      {0.5, -0.5, -6.0206, -6.0206},   {-0.5, -0.5, -6.0206, -6.0206}, {1.0, -0.25, 0.0, -12.0412},
      {0.1, 0.0, -20.0, -80.0},        {1.25, -0.00015, 1.9382, -80.0}, {0.00016, -0.00016, -73.9794, -73.9794},
      {0.0001, 0.00005, -80.0, -80.0}, {0.0, 0.0, -80.0, -80.0},
  };
  std::vector<double> high, low;
  for (const Case& c : cases) {
    high.push_back(c.high);
    low.push_back(c.low);
  }
  // The item starts late on the timeline: the peaks are asked for from its own start.
  MediaItem* item = item_playing(source_of(high, low), 3.0, 0.001 * std::size(cases));
  Bridge_IF::set_errorCode(38);
  const PeakList list = GetMediaItemPeakList(item);
  EXPECT_EQ(stored_code(), 0);
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t k = 0; k < list.size(); ++k) {
    SCOPED_TRACE(k);
    const qv_object::qv_Peak& p = *list[k];
    EXPECT_EQ(p.Time->value, k * 0.001);
    EXPECT_EQ(p.MaxPeak->value, cases[k].maxPeak);
    EXPECT_EQ(p.MinPeak->value, cases[k].minPeak);
    EXPECT_TRUE(p.Time->is_set && p.MaxPeak->is_set && p.MinPeak->is_set);
    EXPECT_FALSE(p.Frequency->is_set || p.Pos->is_set || p.PointVol->is_set);
  }
}

TEST_F(PeakLists, ASecondOfToneGivesAThousandEntries) {
  // 1 kHz at 48 kHz: every millisecond holds one whole period with both crests.
  MediaItem* item = item_playing(tone_source("tone.wav", 48000, 2, 1.0, "FLOAT", 1000.0, 0.5), 0.0, 1.0);
  const PeakList list = GetMediaItemPeakList(item);
  ASSERT_EQ(list.size(), 1000u);
  for (size_t k = 0; k < list.size(); ++k) {
    ASSERT_EQ(list[k]->Time->value, k * 0.001);
    ASSERT_EQ(list[k]->MaxPeak->value, -6.0206) << k;
    ASSERT_EQ(list[k]->MinPeak->value, -6.0206) << k;
  }
  EXPECT_EQ(list.back()->Time->value, 0.999);
  EXPECT_EQ(fern_sim_call_count("GetMediaItemTake_Peaks"), 1);  // one request for all of them
  EXPECT_EQ(fern_sim_peak_request_extra_type(0), 115);  // with the host's extra block
}

TEST_F(PeakLists, OneEntryPerMillisecondWithHalvesRoundedUp) {
  void* source = source_of(std::vector<double>(4, 0.5), std::vector<double>(4, -0.5));
  struct Case {
    double length;
    int entries;  // 0: the host delivers nothing (18)
  } cases[] = {{0.0004, 0}, {0.0005, 1}, {0.0015, 2}, {0.0025, 3}, {0.001, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    MediaItem* item = item_playing(source, 0.0, c.length);
    if (c.entries == 0) {
      EXPECT_EQ(thrown_code([&] { GetMediaItemPeakList(item); }), 18);
      EXPECT_EQ(stored_code(), 18);
    } else {
      EXPECT_EQ(GetMediaItemPeakList(item).size(), static_cast<size_t>(c.entries));
    }
  }
}

TEST_F(PeakLists, EntriesPastWhatTheHostDeliveredReadSilence) {
  // The item runs 10 ms past the end of its 10 ms source: the host reports 10 peaks.
  MediaItem* item = item_playing(source_of(std::vector<double>(10, 1.0), std::vector<double>(10, -1.0)), 0.0, 0.020);
  const PeakList list = GetMediaItemPeakList(item);
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list[9]->MaxPeak->value, 0.0);
  EXPECT_EQ(list[10]->MaxPeak->value, -80.0);
  EXPECT_EQ(list[19]->MinPeak->value, -80.0);
}

TEST_F(PeakLists, EveryEntryIsARecordWithCellsOfItsOwn) {
  MediaItem* item = item_playing(source_of({0.5, 0.5}, {-0.5, -0.5}), 0.0, 0.002);
  PeakList list = GetMediaItemPeakList(item);
  ASSERT_EQ(list.size(), 2u);
  list[0]->Frequency->set(440.0);
  list[0]->MaxPeak->set(1.0);
  EXPECT_FALSE(list[1]->Frequency->is_set);
  EXPECT_EQ(list[1]->MaxPeak->value, -6.0206);
  // A copy of a record shares its cells; a cell outlives its record and the list.
  qv_object::qv_Peak copy = *list[1];
  auto time = list[1]->Time;
  list.clear();
  copy.Pos->set(2.0);
  EXPECT_EQ(copy.MinPeak->value, -6.0206);
  EXPECT_EQ(time->value, 0.001);
  // A fresh list makes fresh entries: nothing set above shows up.
  const PeakList again = GetMediaItemPeakList(item);
  EXPECT_FALSE(again[0]->Frequency->is_set);
  EXPECT_FALSE(again[1]->Pos->is_set);
}

TEST_F(PeakLists, FailuresAreThrownWithTheirCodeAlsoStored) {
  MediaItem* withTake = item_playing(source_of({0.5}, {-0.5}), 0.0, 0.001);
  MediaItem* bare = as_item(fern_sim_add_item(track_, 5.0, 1.0));
  MediaItem* negative = item_playing(nullptr, 9.0, 1.0);
  fern_sim_set_item_value(negative, "D_LENGTH", -0.5);
  fern_sim_set_item_selected(withTake, 1);
  struct Case {
    const char* what;
    std::function<PeakList()> call;
    int code;
  } cases[] = {
      {"no item", [] { return GetMediaItemPeakList(nullptr); }, 11},
      {"no take", [&] { return GetMediaItemPeakList(bare); }, 12},
      {"negative length", [&] { return GetMediaItemPeakList(negative); }, 1},
      {"index past the last item", [] { return GetMediaIdPeakList(nullptr, 3); }, 11},
      {"selected index past the last", [] { return GetSelectedMediaIdPeakList(nullptr, 1); }, 11},
      {"index of the bare item", [] { return GetMediaIdPeakList(nullptr, 1); }, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge_IF::set_errorCode(38);
    EXPECT_EQ(thrown_code(c.call), c.code);
    EXPECT_EQ(stored_code(), c.code);
  }
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(GetSelectedMediaIdPeakList(nullptr, 0).size(), 1u);
  EXPECT_EQ(GetMediaIdPeakList(nullptr, 0).size(), 1u);
  EXPECT_EQ(stored_code(), 0);
}

}  // namespace
