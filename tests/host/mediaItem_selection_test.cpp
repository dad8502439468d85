// Item sets: look-up with a select flag, counts by media type from real files, bulk deletion,
// selection and item lists.
#include "host/mediaItem_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/host/host_fixture.h"

namespace {

using namespace qv_api::mediaItem;
using fern_test::as_item;
using fern_test::as_track;

// Two tracks: the first holds a, b, c (b selected), the second d, e (d selected); a third track
// is empty.
class ItemSets : public fern_test::HostTest {
 protected:
  // Each test starts from the scene described above, built fresh.
  void SetUp() override {
    HostTest::SetUp();
    build();
  }
  // Resets the simulator and rebuilds everything, so a bulk-deletion case can restore all five
  // items. Insertion order is host order: a, b, c, d, e as global indexes 0 to 4, and the selected
  // items in order are b then d.
  void build() {
    fern_sim_reset();
    t1_ = fern_sim_add_track(nullptr);
    t2_ = fern_sim_add_track(nullptr);
    empty_ = fern_sim_add_track(nullptr);
    a_ = fern_sim_add_item(t1_, 0.0, 1.0);
    b_ = fern_sim_add_item(t1_, 1.0, 1.0);
    c_ = fern_sim_add_item(t1_, 2.0, 1.0);
    d_ = fern_sim_add_item(t2_, 0.0, 1.0);
    e_ = fern_sim_add_item(t2_, 1.0, 1.0);
    fern_sim_set_item_selected(b_, 1);
    fern_sim_set_item_selected(d_, 1);
  }
  // Wraps host pointers as MediaItem* so whole lists can be compared with the lists the forms
  // return.
  static std::vector<MediaItem*> items(std::initializer_list<void*> raw) {
    std::vector<MediaItem*> out;
    for (void* p : raw) out.push_back(as_item(p));
    return out;
  }
  void *t1_, *t2_, *empty_, *a_, *b_, *c_, *d_, *e_;
};

// Flag 0 searches all items, flag 1 only selected ones, and any other flag stores 19. Index 1
// gives b among all items and d among the selected b, d. In the track form the flag chooses among
// tracks: with t2 the only selected track, selected track 0 item 0 is d, not t1's selected b.
TEST_F(ItemSets, LookUpTakesTheSelectedOrTheWholeScope) {
  fern_sim_set_track_selected(t2_, 1);
  const struct {
    const char* what;
    std::function<MediaItem*()> find;
    void* expected;
    int code;
  } cases[] = {
      {"all, index 1", [] { return GetMediaItemSelect(nullptr, 1, 0); }, b_, 0},
      {"selected, index 1", [] { return GetMediaItemSelect(nullptr, 1, 1); }, d_, 0},
      {"flag 2", [] { return GetMediaItemSelect(nullptr, 0, 2); }, nullptr, 19},
      {"flag -1", [] { return GetMediaItemSelect(nullptr, 0, -1); }, nullptr, 19},
      {"past the last item", [] { return GetMediaItemSelect(nullptr, 5, 0); }, nullptr, 11},
      {"past the last selected item", [] { return GetMediaItemSelect(nullptr, 2, 1); }, nullptr, 11},
      {"track 1, item 1", [] { return GetMediaTrackItemSelect(nullptr, 1, 1, 0); }, e_, 0},
      {"selected track 0, item 0", [] { return GetMediaTrackItemSelect(nullptr, 0, 0, 1); }, d_, 0},
      // A track index with no track is reported as a missing item.
      {"past the last track", [] { return GetMediaTrackItemSelect(nullptr, 7, 0, 0); }, nullptr, 11},
      {"past the last selected track", [] { return GetMediaTrackItemSelect(nullptr, 1, 0, 1); }, nullptr, 11},
      {"track form, flag 3", [] { return GetMediaTrackItemSelect(nullptr, 0, 0, 3); }, nullptr, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Presetting 99 means every case, successes included, must store its own code.
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(c.find(), as_item(c.expected));
    EXPECT_EQ(stored_code(), c.code);
  }
}

// Each case rebuilds the scene and selects t1. "selected" removes b and d, leaving ace. Track 1 is
// t2, so removing it leaves abc. Selected track 0 is t1, leaving de. Each call redraws exactly
// once, and the stale handle count must be zero afterwards.
TEST_F(ItemSets, BulkDeletionTakesExactlyTheSetAsItStoodAndRedrawsOnce) {
  const struct {
    const char* what;
    std::function<bool()> remove;
    std::string left;  // the items still there afterwards, of "abcde"
  } cases[] = {
      {"selected", [] { return DeleteAllSelectedMedia(nullptr); }, "ace"},
      {"track 1", [] { return DeleteAllTrackMedia(nullptr, 1); }, "abc"},
      {"selected track 0", [] { return DeleteAllSelectedTrackMedia(nullptr, 0); }, "de"},
      {"all", [] { return DeleteAllMedia(nullptr); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    build();
    fern_sim_set_track_selected(t1_, 1);
    Bridge_IF::set_errorCode(99);
    EXPECT_TRUE(c.remove());
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 1);
    EXPECT_EQ(fern_sim_stale_handle_count(), 0);
    std::string remaining;
    // Turns the survivors into letters in host order, index k mapping to 'a' + k.
    const void* all[] = {a_, b_, c_, d_, e_};
    for (int k = 0; k < 5; ++k)
      if (fern_sim_item_exists(const_cast<void*>(all[k]))) remaining += static_cast<char>('a' + k);
    EXPECT_EQ(remaining, c.left);
  }
}

// An empty track, a missing track index and a missing selected track all succeed without any
// deletion or redraw. So does deleting everything from an empty project. Missing tracks are not an
// error here, unlike the list and count forms.
TEST_F(ItemSets, BulkDeletionOfNothingNeitherDeletesNorRedraws) {
  fern_sim_clear_records();
  EXPECT_TRUE(DeleteAllTrackMedia(nullptr, 2));  // the empty track
  EXPECT_TRUE(DeleteAllTrackMedia(nullptr, 9));  // no such track: nothing to delete
  EXPECT_TRUE(DeleteAllSelectedTrackMedia(nullptr, 0));  // no track is selected
  fern_sim_reset();
  EXPECT_TRUE(DeleteAllMedia(nullptr));
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 0);
  EXPECT_EQ(fern_sim_call_count("DeleteTrackMediaItem"), 0);
}

// Index 0 overall is a, and track 1 item 0 is d, with one redraw for each call. The track is
// checked first: index 3 has no track and stores 10. Track 2 exists but is empty, so its item 0
// stores 11.
TEST_F(ItemSets, SelectingOneItemChecksTrackThenItem) {
  EXPECT_TRUE(SetMediaSelected(nullptr, 0, true));
  EXPECT_TRUE(fern_sim_item_selected(a_));
  EXPECT_TRUE(SetTrackMediaSelected(nullptr, 1, 0, false));
  EXPECT_FALSE(fern_sim_item_selected(d_));
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 2);
  const struct {
    const char* what;
    std::function<bool()> select;
    int code;
  } failures[] = {
      {"item past the last", [] { return SetMediaSelected(nullptr, 5, true); }, 11},
      {"track past the last", [] { return SetTrackMediaSelected(nullptr, 3, 0, true); }, 10},
      {"item past the track's last", [] { return SetTrackMediaSelected(nullptr, 2, 0, true); }, 11},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    EXPECT_FALSE(f.select());
    EXPECT_EQ(stored_code(), f.code);
  }
}

// Five items mean five redraws: one per item, not one per call.
TEST_F(ItemSets, SelectingEveryItemRedrawsPerItem) {
  fern_sim_clear_records();
  EXPECT_TRUE(SetAllMediaSelected(nullptr, false));
  for (void* p : {a_, b_, c_, d_, e_}) EXPECT_FALSE(fern_sim_item_selected(p));
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 5);
  EXPECT_TRUE(SetAllMediaSelected(nullptr, true));
  for (void* p : {a_, b_, c_, d_, e_}) EXPECT_TRUE(fern_sim_item_selected(p));
}

// Even an empty list redraws once and stores 0. Two items add only one more redraw, so the count
// is per call.
TEST_F(ItemSets, SelectingGivenItemsRedrawsOnceEvenForNone) {
  Bridge_IF::set_errorCode(99);
  fern_sim_clear_records();
  SelectMediaItems({}, true);
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 1);
  EXPECT_EQ(stored_code(), 0);
  SelectMediaItems(items({a_, e_}), true);
  EXPECT_TRUE(fern_sim_item_selected(a_));
  EXPECT_TRUE(fern_sim_item_selected(e_));
  EXPECT_EQ(fern_sim_call_count("UpdateArrange"), 2);
}

// Selected track 0 is t2 (selected just above), so it lists d and e. An existing empty track gives
// an empty list with code 0, while a missing track gives 10.
TEST_F(ItemSets, ListsFollowTheHostsOrder) {
  fern_sim_set_track_selected(t2_, 1);
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(GetMediaItemList(nullptr), items({a_, b_, c_, d_, e_}));
  EXPECT_EQ(GetSelectedMediaItemList(nullptr), items({b_, d_}));
  EXPECT_EQ(GetTrackMediaItemList(nullptr, 1), items({d_, e_}));
  EXPECT_EQ(GetSelectedTrackMediaItemList(nullptr, 0), items({d_, e_}));
  EXPECT_EQ(stored_code(), 0);
  EXPECT_TRUE(GetTrackMediaItemList(nullptr, 2).empty());  // a track without items
  EXPECT_EQ(stored_code(), 0);
}

// With GetMediaItem hidden, the list comes back empty with code 1 rather than holding whatever was
// found before the failure.
TEST_F(ItemSets, ListsOfNoTrackOrAFailedHostAreEmpty) {
  EXPECT_TRUE(GetTrackMediaItemList(nullptr, 3).empty());
  EXPECT_EQ(stored_code(), 10);
  EXPECT_TRUE(GetSelectedTrackMediaItemList(nullptr, 0).empty());
  EXPECT_EQ(stored_code(), 10);
  fern_sim_hide("GetMediaItem", 1);
  host_api::bind_all(&fern_sim_get_func);
  EXPECT_TRUE(GetMediaItemList(nullptr).empty());  // never a part of the list
  EXPECT_EQ(stored_code(), 1);
}

// Counting by the media type of real files of each kind, and of items without one.
class TypeCounts : public fern_test::HostTest {
 protected:
  // This makes 8 items: t1 holds a.wav, a take-less item, b.flac and a sourceless take, and t2
  // holds c.wav, d.ogg, e.mid and f. Selected are a.wav, b.flac, c.wav and e.mid. The take-less
  // item is never marked selected.
  void SetUp() override {
    HostTest::SetUp();
    t1_ = fern_sim_add_track(nullptr);
    t2_ = fern_sim_add_track(nullptr);
    // In host order: an item without a take right after a WAV item, and one whose take has no
    // source right after a FLAC item: neither takes the previous item's type.
    add(t1_, "a.wav", tone_source("a.wav", 8000, 1, 0.1));
    fern_sim_add_item(t1_, 1.0, 1.0);
    add(t1_, "b.flac", tone_source("b.flac", 8000, 1, 0.1, "PCM_16"));
    add(t1_, "sourceless", nullptr);
    add(t2_, "c.wav", tone_source("c.wav", 8000, 2, 0.1, "PCM_24"));
    add(t2_, "d.ogg", tone_source("d.ogg", 22050, 1, 0.2, "VORBIS"));
    add(t2_, "e.mid", fern_sim_fileless_source("MIDI", 0, 0.0, 1.0));
    add(t2_, "f", fern_sim_fileless_source("WAV", 1, 8000.0, 1.0));
  }
  void* add(void* track, const char* name, void* source) {
    // Each item starts at the number of items already on its track, so items on one track follow
    // each other second by second without overlap.
    void* item = item_with_take(track, static_cast<double>(fern_sim_count_track_items(track)), 1.0, name, source);
    // The global count already includes the new item. So the 1st, 3rd, 5th and 7th items are
    // selected and the even ones are cleared.
    fern_sim_set_item_selected(item, fern_sim_count_items(nullptr) % 2);
    return item;
  }
  void *t1_, *t2_;
};

// Matching ignores case, so "flac", "Vorbis" and "midi" find FLAC, VORBIS and MIDI. The total is
// always all 8 items whatever the type.
TEST_F(TypeCounts, TypesMatchRegardlessOfCaseAndWavMatchesWave) {
  const struct {
    const char* type;
    int count;
  } cases[] = {
      {"wav", 3},     // two WAVE sources and one WAV source
      {"WAVE", 2},    // "WAVE" does not match "WAV"
      {"flac", 1},   {"Vorbis", 1}, {"midi", 1}, {"mp3", 0},
      {"", 8},        // the empty type counts every item, those without a type too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    int total = -1, count = -1;
    EXPECT_TRUE(GetMediaTypeCount(nullptr, c.type, &total, &count));
    EXPECT_EQ(total, 8);
    EXPECT_EQ(count, c.count);
  }
}

// The selected items a, b, c and e include two WAVs (a and c). Track t1 has 4 items with one WAV.
// Track index 1 is t2, with c.wav and the fileless WAV f. The selected track is t2, and the empty
// type counts all 4 of its items.
TEST_F(TypeCounts, EachScopeCountsItsOwnItems) {
  fern_sim_set_track_selected(t2_, 1);
  const struct {
    const char* what;
    std::function<bool(int*, int*)> run;
    int total;
    int count;
  } cases[] = {
      {"selected", [](int* t, int* c) { return GetSelectedMediaTypeCount(nullptr, "wav", t, c); }, 4, 2},
      {"given track", [this](int* t, int* c) { return GetTrackItemMediaTypeCount(as_track(t1_), "wav", t, c); }, 4, 1},
      {"track index", [](int* t, int* c) { return GetTrackMediaTypeCount(nullptr, 1, "wav", t, c); }, 4, 2},
      {"selected track", [](int* t, int* c) { return GetSelectedTrackMediaTypeCount(nullptr, 0, "", t, c); }, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int total = -1, count = -1;
    EXPECT_TRUE(c.run(&total, &count));
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(count, c.count);
  }
}

// A null track, index 2 with only two tracks, and no selected track in this test all store 10 and
// leave both outputs at -1.
TEST_F(TypeCounts, TrackFormsWithoutATrackFailWith10AndLeaveTheOutputs) {
  const struct {
    const char* what;
    std::function<bool(int*, int*)> count;
  } cases[] = {
      {"no track", [](int* t, int* c) { return GetTrackItemMediaTypeCount(nullptr, "", t, c); }},
      {"track index", [](int* t, int* c) { return GetTrackMediaTypeCount(nullptr, 2, "", t, c); }},
      {"selected track", [](int* t, int* c) { return GetSelectedTrackMediaTypeCount(nullptr, 0, "", t, c); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int total = -1, count = -1;
    EXPECT_FALSE(c.count(&total, &count));
    EXPECT_EQ(stored_code(), 10);
    EXPECT_EQ(total, -1);
    EXPECT_EQ(count, -1);
  }
}

}  // namespace
