// The locator forms of the item families: how each finds its item, and that every family has
// all four, each wired to its item form and its frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/mediaItem.h"
#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::mediaItem;
using fern_test::as_item;

// Two tracks; the second selected. Track 0 holds items at 0 s (1 s long) and 5 s (2 s long,
// selected); track 1 holds one at 1 s (3 s long, selected).
class Locators : public fern_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    void* t0 = fern_sim_add_track(nullptr);
    void* t1 = fern_sim_add_track(nullptr);
    fern_sim_set_track_selected(t1, 1);
    item_with_take(t0, 0.0, 1.0);
    fern_sim_set_item_selected(item_with_take(t0, 5.0, 2.0), 1);
    fern_sim_set_item_selected(item_with_take(t1, 1.0, 3.0), 1);
  }
};

TEST_F(Locators, EachFormFindsItsItemAndHandsItOn) {
  struct Case {
    const char* call;
    std::function<bool(double*)> get;
    double length;
    int code;
  } cases[] = {
      {"item 1", [](double* v) { return GetMediaLength(nullptr, 1, v); }, 2.0, 0},
      {"item 2", [](double* v) { return GetMediaLength(nullptr, 2, v); }, 3.0, 0},
      {"item 3", [](double* v) { return GetMediaLength(nullptr, 3, v); }, 0, 11},
      {"selected 0", [](double* v) { return GetSelectedMediaLength(nullptr, 0, v); }, 2.0, 0},
      {"selected 1", [](double* v) { return GetSelectedMediaLength(nullptr, 1, v); }, 3.0, 0},
      {"selected 2", [](double* v) { return GetSelectedMediaLength(nullptr, 2, v); }, 0, 11},
      {"track 0 item 1", [](double* v) { return GetTrackMediaLength(nullptr, 0, 1, v); }, 2.0, 0},
      {"track 1 item 0", [](double* v) { return GetTrackMediaLength(nullptr, 1, 0, v); }, 3.0, 0},
      {"track 1 item 1", [](double* v) { return GetTrackMediaLength(nullptr, 1, 1, v); }, 0, 11},
      {"track 2", [](double* v) { return GetTrackMediaLength(nullptr, 2, 0, v); }, 0, 10},
      {"track -1", [](double* v) { return GetTrackMediaLength(nullptr, -1, 0, v); }, 0, 10},
      {"selected track 0 item 0", [](double* v) { return GetSelectedTrackMediaLength(nullptr, 0, 0, v); }, 3.0, 0},
      {"selected track 1", [](double* v) { return GetSelectedTrackMediaLength(nullptr, 1, 0, v); }, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Bridge_IF::set_errorCode(38);
    double length = -1;
    EXPECT_EQ(c.get(&length), c.code == 0);
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(length, c.code == 0 ? c.length : -1);
  }
}

TEST_F(Locators, ProjectsOtherThanTheCurrentOneAreSearchedAsGiven) {
  void* other = fern_sim_add_project(nullptr);
  item_with_take(fern_sim_add_track(other), 0.0, 9.0);
  double length = 0;
  // The item is found in the other project, not the current one, and answers there.
  EXPECT_TRUE(GetMediaLength(static_cast<ReaProject*>(other), 0, &length));
  EXPECT_EQ(length, 9.0);
  EXPECT_TRUE(GetMediaLength(nullptr, 0, &length));
  EXPECT_EQ(length, 1.0);
  fern_sim_set_current_project(other);
  EXPECT_TRUE(GetMediaLength(nullptr, 0, &length));
  EXPECT_EQ(length, 9.0);
}

TEST_F(Locators, EndFrameFormsGiveZeroWithTheirCode) {
  fern_sim_set_frame_rate(nullptr, 25, 0);
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(GetMediaEndTimeFrame(nullptr, 1), 175);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(GetSelectedMediaEndTimeFrame(nullptr, 1), 100);
  EXPECT_EQ(GetTrackMediaEndTimeFrame(nullptr, 0, 0), 25);
  EXPECT_EQ(GetSelectedTrackMediaEndTimeFrame(nullptr, 0, 0), 100);
  EXPECT_EQ(GetTrackMediaEndTimeFrame(nullptr, 5, 0), 0);
  EXPECT_EQ(stored_code(), 10);
  EXPECT_EQ(GetSelectedMediaEndTimeFrame(nullptr, 9), 0);
  EXPECT_EQ(stored_code(), 11);
}

// Every family's four locator forms, called so that they cannot find an item: an index past the
// last item (11), or a track index with no track (10). A form wired to the wrong locator or
// outside its frame shows here; one that is missing does not link. FORMS takes the arguments
// after the locating ones as a list opened by a comma: FORMS(Get, Length, , &seconds).
struct FamilyForms {
  const char* family;
  std::function<int(int)> byIndex, bySelected;
  std::function<int(int, int)> byTrack, bySelectedTrack;
};

// The locating indices are named apart from the test's output variables, so that an output
// argument (&i) names the test's variable, never a lambda parameter.
#define FORMS(verb, what, ...)                                                                                  \
  FamilyForms {                                                                                                 \
    #verb "MediaItem" #what,                                                                                    \
        [&](int at) { return static_cast<int>(verb##Media##what(nullptr, at __VA_ARGS__)); },                   \
        [&](int at) { return static_cast<int>(verb##SelectedMedia##what(nullptr, at __VA_ARGS__)); },           \
        [&](int track, int at) { return static_cast<int>(verb##TrackMedia##what(nullptr, track, at __VA_ARGS__)); }, \
        [&](int track, int at) {                                                                                \
          return static_cast<int>(verb##SelectedTrackMedia##what(nullptr, track, at __VA_ARGS__));              \
        }                                                                                                       \
  }

TEST_F(Locators, EveryFamilyHasFourFormsThatReportWhatTheyCannotFind) {
  int i = 0;
  double d = 0;
  bool b = false;
  char text[8] = "";
  const FamilyForms all[] = {
      FORMS(Get, BitRate, , &i),
      FORMS(Get, SampleRate, , &i),
      FORMS(Get, NumChannels, , &i),
      FORMS(Get, ChannelMode, , &i),
      FORMS(Set, ChannelMode, , 1),
      FORMS(Get, Name, , text, 8),
      FORMS(Set, Name, , "x"),
      FORMS(Get, Mute, , &b),
      FORMS(Set, Mute, , true),
      FORMS(Get, StartTimeSeconds, , &d),
      FORMS(Get, StartTimeFrame, , &i),
      FORMS(Set, StartTimeSeconds, , 1.0),
      FORMS(Set, StartTimeFrame, , 1.0),
      FORMS(Get, Length, , &d),
      FORMS(Get, EndTime, , &d),
      FORMS(Get, EndTimeFrame),
      FORMS(Get, Fade, , &i, &d, &i, &d),
      FORMS(Set, Fade, , 1, 1.0, 1, 1.0),
      FORMS(Get, Volume, , &d),
      FORMS(Set, Volume, , 1.0),
      FORMS(Set, AddVolume, , 1.0),
      FORMS(Get, Pitch, , &d),
      FORMS(Set, Pitch, , 1.0),
      FORMS(Set, AddPitch, , 1.0),
      FORMS(Get, Rate, , &d),
      FORMS(Set, Rate, , 1.0),
      FORMS(Delete, ),
      FORMS(Set, MoveToTrack, , 0),
      FORMS(Set, ActiveTakeCopy, , 0, 1.0),
  };
  const int items = fern_sim_count_items(nullptr);
  for (const FamilyForms& f : all) {
    SCOPED_TRACE(f.family);
    struct Call {
      std::function<int()> run;
      int code;
    } calls[] = {
        {[&] { return f.byIndex(3); }, 11},          {[&] { return f.bySelected(2); }, 11},
        {[&] { return f.byTrack(0, 2); }, 11},       {[&] { return f.bySelectedTrack(0, 1); }, 11},
        {[&] { return f.byTrack(2, 0); }, 10},       {[&] { return f.bySelectedTrack(1, 0); }, 10},
    };
    for (const Call& call : calls) {
      Bridge_IF::set_errorCode(38);
      EXPECT_EQ(call.run(), 0);
      EXPECT_EQ(stored_code(), call.code);
    }
  }
  EXPECT_EQ(fern_sim_count_items(nullptr), items);
}

#undef FORMS

}  // namespace
