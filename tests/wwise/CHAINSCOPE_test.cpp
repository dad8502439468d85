// CHAINSCOPE: host media items named after Sounds of the game-shaped fixture project, measured
// by item, by index, by selection index and as a list; the options object; failure codes.
#include "wwise/CHAINSCOPE.h"

#include <functional>

#include "host/host_api.h"
#include "testing/host/host_sim.h"
#include "testing/waapi/game_project.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::game;
using namespace qv_api::CHAINSCOPE;
using nlohmann::json;
using qv_object::MiddlewareInfo;
using qv_object::qv_WwiseObject;
using Names = std::vector<std::string>;

// Items of one track, in position order (so their index is their place here).
enum ItemIndex { kVoItem, kGunshotItem, kUnknownItem, kHiddenItem, kEmptyNameItem, kNoTakeItem, kItemCount };
// Measuring searches each name up to its first dot. VO_Greeting.take2.wav gives VO_Greeting and
// .hidden.wav gives an empty name. NoTake.wav is never read, because its item loses its active
// take.
const char* const kTakeNames[kItemCount] = {
    "VO_Greeting.take2.wav", "Gunshot.wav", "Unknown_Sound.wav", ".hidden.wav", "", "NoTake.wav"};

// With the master bus cut and 1.25 dB added on VO, in English: VO_Greeting measures -9.75 and
// Gunshot -7.75 (Sound -1, actors -1, Weapons -0.75, SFX -0.5 twice, Slapback -4).
const double kVoVolume = -9.75;
const double kGunshotVolume = -7.75;
// The language every scan is run with.
const char* const kLanguage = "English(US)";

// Each test gets the game project in the server and a reset host simulator bound as the host's
// functions. It also gets one track of items at positions 0, 1, 2 and so on, each 0.5 s long.
class ChainscopeTest : public fern_test::ConnectedWwiseTest {
 public:  // the case tables below reach into the fixture
  void SetUp() override {
    ConnectedWwiseTest::SetUp();
    server().load_project(fern_test::game_project());
    fern_sim_reset();
    host_api::bind_all(&fern_sim_get_func);
    void* track = fern_sim_add_track(nullptr);
    for (int i = 0; i < kItemCount; ++i) {
      // Placing item i at position i keeps items in index order, which the by-index scans rely on.
      items_[i] = fern_sim_add_item(track, i, 0.5);
      takes_[i] = fern_sim_add_take(items_[i], kTakeNames[i], nullptr);
    }
    // This item keeps its take but has no active take.
    fern_sim_set_active_take(items_[kNoTakeItem], nullptr);
    // The options exclude the master bus and add VO at +1.25 dB. These three lists go into every
    // scan.
    std::tie(busExclude_, actorExclude_, additions_) =
        GetOptions(json::parse(R"({"ExcludeBusList":["Master Audio Bus"],"AddBusList":{"Name":"VO","Volume":1.25}})"));
  }
  void TearDown() override {
    // The host functions are unbound before the simulator resets, the reverse of SetUp.
    host_api::bind_all(nullptr);
    fern_sim_reset();
    ConnectedWwiseTest::TearDown();
  }

  MediaItem* item(int index) const { return static_cast<MediaItem*>(items_[index]); }

  // An empty parentID searches every Sound; any other value searches only below that object.
  int scan_item(MediaItem* item, MiddlewareInfo& out, const std::string& parentID = "") {
    return CHAINSCOPE_Wwise_GetVolumeForMediaItem(item, kLanguage, parentID, busExclude_, actorExclude_, additions_,
                                                  out);
  }
  // A null proj means the current project.
  int scan_index(ReaProject* proj, int index, MiddlewareInfo& out) {
    return CHAINSCOPE_Wwise_GetVolumeForMediaId(proj, index, kLanguage, "", busExclude_, actorExclude_, additions_,
                                                out);
  }
  int scan_selected(int index, MiddlewareInfo& out) {
    return CHAINSCOPE_Wwise_GetVolumeForSelectedMediaId(nullptr, index, kLanguage, "", busExclude_, actorExclude_,
                                                        additions_, out);
  }
  int scan_list(std::vector<MediaItem*> items, std::vector<MiddlewareInfo>& out) {
    return CHAINSCOPE_Wwise_GetVolumeForMediaItemList(items, kLanguage, "", busExclude_, actorExclude_, additions_,
                                                      out);
  }
  // The exact WAQL text of a whole-project name search, double spaces included, as it appears in
  // the server log.
  static std::string search_query(const std::string& name) {
    return "$ from type sound  where 1 = 1 and  name = \"" + name + "\"";
  }

  // Host handles of each item and its one take, indexed by ItemIndex.
  void* items_[kItemCount] = {};
  void* takes_[kItemCount] = {};
  Names busExclude_, actorExclude_;
  std::vector<qv_WwiseObject> additions_;
};

TEST_F(ChainscopeTest, MeasuresTheSoundNamedAfterTheItemInEveryForm) {
  // Gunshot is the only selected item, so selection index 0 finds it.
  fern_sim_set_item_selected(items_[kGunshotItem], 1);
  const struct {
    const char* label;
    std::function<int(ChainscopeTest&, MiddlewareInfo&)> scan;
    ItemIndex item;
    double volume;
  } cases[] = {
      {"by item", [](ChainscopeTest& t, MiddlewareInfo& out) { return t.scan_item(t.item(kVoItem), out); }, kVoItem,
       kVoVolume},
      {"by index", [](ChainscopeTest& t, MiddlewareInfo& out) { return t.scan_index(nullptr, kGunshotItem, out); },
       kGunshotItem, kGunshotVolume},
      {"by index in a given project",
       [](ChainscopeTest& t, MiddlewareInfo& out) {
         return t.scan_index(static_cast<ReaProject*>(fern_sim_current_project()), kVoItem, out);
       },
       kVoItem, kVoVolume},
      {"by selection index", [](ChainscopeTest& t, MiddlewareInfo& out) { return t.scan_selected(0, out); },
       kGunshotItem, kGunshotVolume},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server().clear_log();
    MiddlewareInfo out;
    // A stale code is set first, so reading back 0 shows that success stores its own code.
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(c.scan(*this, out), 0);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_TRUE(out.Item->is_set && out.Volume->is_set);
    EXPECT_EQ(out.Item->value, item(c.item));
    EXPECT_DOUBLE_EQ(out.Volume->value, c.volume);
    // The take's name up to its first dot, searched as a whole name; then the total of the Sound found.
    const auto log = server().requests();
    ASSERT_GE(log.size(), 2u);
    // Only the first two requests are checked; the later ones belong to computing the total.
    EXPECT_EQ(log[0].args["waql"], search_query(c.item == kVoItem ? "VO_Greeting" : "Gunshot"));
    EXPECT_EQ(log[1].args["waql"],
              std::string("$ from object \"") + (c.item == kVoItem ? kVoGreeting : kGunshot) + "\" select children ");
  }
}

TEST_F(ChainscopeTest, SearchesBelowTheParentWhenOneIsGiven) {
  MiddlewareInfo out;
  EXPECT_EQ(scan_item(item(kVoItem), out, kDialogue), 0);
  EXPECT_DOUBLE_EQ(out.Volume->value, kVoVolume);
  // Below a parent, the search takes the descendants of that object that are Sounds with the whole
  // name.
  EXPECT_EQ(server().requests()[0].args["waql"],
            std::string("$ from object \"") + kDialogue +
                "\" select descendants where type = \"Sound\" and  name = \"VO_Greeting\"");
}

TEST_F(ChainscopeTest, FailuresStoreTheirCodeReturn1AndLeaveTheResult) {
  // requests counts the server calls made before the failure. It is none when the item, the take
  // or the name fails, and one when the search finds nothing.
  const struct {
    const char* label;
    std::function<int(ChainscopeTest&, MiddlewareInfo&)> scan;
    int code;
    size_t requests;
  } cases[] = {
      {"null item", [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(nullptr, o); }, 11, 0},
      {"a take is no item",
       [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(static_cast<MediaItem*>(t.takes_[kVoItem]), o); },
       11, 0},
      {"index past the last item",
       [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_index(nullptr, kItemCount, o); }, 11, 0},
      {"nothing selected", [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_selected(0, o); }, 11, 0},
      {"no active take", [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(t.item(kNoTakeItem), o); }, 12,
       0},
      {"no Sound of that name",
       [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(t.item(kUnknownItem), o); }, 29, 1},
      // A name that is empty without its extension would search every Sound.
      {"name only an extension",
       [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(t.item(kHiddenItem), o); }, 29, 0},
      {"empty take name", [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(t.item(kEmptyNameItem), o); },
       29, 0},
      {"Sound outside the parent",
       [](ChainscopeTest& t, MiddlewareInfo& o) { return t.scan_item(t.item(kGunshotItem), o, kDialogue); }, 29, 1},
      {"the total fails",
       [](ChainscopeTest& t, MiddlewareInfo& o) {
         t.busExclude_.clear();  // both chains of Gunshot reach the master bus
         return t.scan_item(t.item(kGunshotItem), o);
       },
       41, 10},  // SFX is on both chains; its sends are asked for once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server().clear_log();
    MiddlewareInfo out;
    // Each case returns 1 and stores the code from the table, and neither cell of out is set.
    EXPECT_EQ(c.scan(*this, out), 1);
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_FALSE(out.Item->is_set || out.Volume->is_set);
    EXPECT_EQ(server().request_count(), c.requests);
  }
  // With the connection gone, the same scan that succeeded above fails with 36.
  qv_waapi_client::disconect_wwise();
  MiddlewareInfo out;
  EXPECT_EQ(scan_item(item(kVoItem), out), 1);
  EXPECT_EQ(stored_code(), 36);
}

TEST_F(ChainscopeTest, ListAppendsTheResultsOfTheItemsThatSucceeded) {
  std::vector<MiddlewareInfo> results(1);
  // The list already holds one entry. The unknown item fails, but the two others are still
  // appended in order, and the call returns 1 with code 26.
  EXPECT_EQ(scan_list({item(kVoItem), item(kUnknownItem), item(kGunshotItem)}, results), 1);
  EXPECT_EQ(stored_code(), 26);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_FALSE(results[0].Item->is_set);  // what the list held stays first
  EXPECT_EQ(results[1].Item->value, item(kVoItem));
  EXPECT_DOUBLE_EQ(results[1].Volume->value, kVoVolume);
  EXPECT_EQ(results[2].Item->value, item(kGunshotItem));
  EXPECT_DOUBLE_EQ(results[2].Volume->value, kGunshotVolume);
  // Different Volume pointers show that each appended result has cells of its own.
  EXPECT_NE(results[1].Volume, results[2].Volume);  // cells of their own

  Bridge_IF::set_errorCode(99);
  // A list where every item succeeds returns 0, stores 0 over the stale 99 and appends one result.
  EXPECT_EQ(scan_list({item(kGunshotItem)}, results), 0);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(results.size(), 4u);
  Bridge_IF::set_errorCode(99);
  // An empty list is a success that appends nothing.
  EXPECT_EQ(scan_list({}, results), 0);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(results.size(), 4u);
}

// GetOptions reads three keys of an object. Anything but an object gives three empty lists, a key
// holding the wrong kind of value is ignored, and entries of the wrong type are skipped one by
// one.
TEST(ChainscopeOptions, TurnTheOptionsObjectIntoTheThreeListsSkippingWrongShapes) {
  using Additions = std::vector<std::pair<std::string, double>>;
  // An AddBusList entry counts only with a string Name and a numeric Volume. F's Volume, parsed as
  // an unsigned integer, is kept as a double.
  const struct {
    const char* options;
    Names busExclude, actorExclude;
    Additions additions;
  } cases[] = {
      {"null", {}, {}, {}},
      {R"(["Master Audio Bus"])", {}, {}, {}},
      {R"("Master Audio Bus")", {}, {}, {}},
      {R"({"ExcludeBusList":["Reverbs",3,"Master Audio Bus",null],"ExcludeActorList":["Dialogue"]})",
       {"Reverbs", "Master Audio Bus"},
       {"Dialogue"},
       {}},
      {R"({"ExcludeBusList":"Reverbs","ExcludeActorList":{"Name":"x"}})", {}, {}, {}},
      {R"({"AddBusList":{"Name":"VO","Volume":2}})", {}, {}, {{"VO", 2.0}}},
      {R"({"AddBusList":[{"Name":"A","Volume":"1"},{"Volume":1.0},{"Name":"B","Volume":true},{"Name":3,"Volume":1},
                         {"Name":"C","Volume":-1.5},"D",{"Name":"E","Volume":null},{"Name":"F","Volume":18446744073709551615}]})",
       {},
       {},
       {{"C", -1.5}, {"F", 18446744073709551615.0}}},
      {R"({"AddBusList":"VO"})", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    Bridge_IF::set_errorCode(7);
    auto [busExclude, actorExclude, additions] = GetOptions(json::parse(c.options));
    EXPECT_EQ(Bridge_IF::last_errorCode(), 7);  // stores nothing
    EXPECT_EQ(busExclude, c.busExclude);
    EXPECT_EQ(actorExclude, c.actorExclude);
    Additions got;
    for (const auto& a : additions) {
      got.emplace_back(a.Name->value, a.Volume->value);
      // Additions from options carry only a name and a volume; ID and BusVolume stay unset in
      // every case.
      EXPECT_FALSE(a.ID->is_set || a.BusVolume->is_set);
    }
    EXPECT_EQ(got, c.additions);
  }
}

}  // namespace
