// Hierarchy reads and the total volume against the game-shaped fixture project: results, the
// exact queries sent, the bus walk's routes and cuts, send loops, and the failure codes.
#include <array>
#include <functional>
#include <utility>

#include "testing/waapi/game_project.h"
#include "tests/wwise/wwise_fixture.h"
#include "wwise/Wwise.h"

namespace {

using namespace fern_test::game;
using namespace qv_api::Wwise;
using nlohmann::json;
using qv_object::qv_WwiseObject;
using Names = std::vector<std::string>;

// "$ from object "<id>"<tail>"
std::string from(const std::string& id, const char* tail = "") { return "$ from object \"" + id + "\"" + tail; }

const char* const kChainTail = "  select this, ancestors where Volume < 90 or OutputBusVolume < 90 or BusVolume < 90";
const char* const kSendsTail =
    " select UserAuxSend0, UserAuxSend1, UserAuxSend2, UserAuxSend3 where OutputBusVolume < 90 or BusVolume < 90";
const char* const kStartTail = " select OutputBus, UserAuxSend0, UserAuxSend1, UserAuxSend2, UserAuxSend3 ";

class WwiseHierarchyTest : public fern_test::ConnectedWwiseTest {
 protected:
  void SetUp() override {
    ConnectedWwiseTest::SetUp();
    server().load_project(fern_test::game_project());
  }

  static Names names(const std::vector<qv_WwiseObject>& list, size_t skip = 0) {
    Names out;
    for (size_t i = skip; i < list.size(); ++i) out.push_back(list[i].Name->value);
    return out;
  }
  // The WAQL texts of the object queries sent since the log was last cleared.
  static Names queries() {
    Names out;
    for (const auto& r : server().requests_for("ak.wwise.core.object.get")) out.push_back(r.args.value("waql", ""));
    return out;
  }
  // Points a user send of a bus at another bus (to build send routes and loops).
  static void send(const char* from, const char* to, const char* slot = "UserAuxSend0") {
    server().with_project([&](fern_test::FakeProject& p) { p.find(from)->references[slot] = to; });
  }
  // Adds a ladder of send busses under Master Audio Bus: `levels` pairs, where both busses of
  // each pair send to both of the next pair (no ring), and points VO_Greeting's output bus and
  // first send at the first pair. Every route through the ladder is a route of its own: the
  // routes double at each level. The pairs' identifiers, first pair first.
  static std::vector<std::array<std::string, 2>> add_send_ladder(int levels) {
    std::vector<std::array<std::string, 2>> pairs;
    server().with_project([&](fern_test::FakeProject& p) {
      for (int level = 0; level < levels; ++level) {
        std::array<std::string, 2> pair;
        for (size_t side = 0; side < pair.size(); ++side) {
          fern_test::FakeObject bus;
          bus.name = "Ladder " + std::to_string(level) + (side == 0 ? "A" : "B");
          bus.type = "AuxBus";
          bus.parent = kMasterAudioBus;
          bus.properties = {{"Volume", 0.0}, {"BusVolume", 0.0}, {"OutputBusVolume", 0.0}};
          pair[side] = p.add(std::move(bus)).id;
        }
        if (!pairs.empty()) {
          for (const std::string& sender : pairs.back()) {
            p.find(sender)->references["UserAuxSend0"] = pair[0];
            p.find(sender)->references["UserAuxSend1"] = pair[1];
          }
        }
        pairs.push_back(pair);
      }
      p.find(kVoGreeting)->references["OutputBus"] = pairs.front()[0];
      p.find(kVoGreeting)->references["UserAuxSend0"] = pairs.front()[1];
    });
    return pairs;
  }
  // Answers the chain query of a bus with every object up to the hierarchy's top, the work unit
  // and the folder the bus tree passes included, as a where clause that kept them would.
  static void answer_chain_with_containers(const char* bus) {
    json entries = json::array();
    server().with_project([&](fern_test::FakeProject& p) {
      for (const fern_test::FakeObject* o = p.find(bus); o != nullptr && o->id != p.root_id(); o = p.by_id(o->parent)) {
        json entry = json::object();
        for (const char* key : {"id", "name", "type", "Volume", "OutputBusVolume", "BusVolume"}) {
          if (auto value = p.accessor(*o, key, 2023)) entry[key] = *value;
        }
        entries.push_back(entry);
      }
    });
    server().answer_query(from(bus, kChainTail), {{"return", entries}});
  }
};

TEST_F(WwiseHierarchyTest, ChildrenCarryTheirSourceLanguageAndAreAppended) {
  const struct {
    const char* item;
    bool recursive;
    const char* waqlTail;
    Names names;
    Names languages;  // "-" for unset
  } cases[] = {
      {kVoGreeting,
       false,
       " select children ",
       {"VO_Greeting_EN_A", "VO_Greeting_EN_B", "VO_Greeting_JA"},
       {"English(US)", "English(US)", "Japanese"}},
      {kFootstepGrass, false, " select children ", {"Footstep_Grass", "Footstep_Grass_Layer"}, {"SFX", "-"}},
      {kFirearms, false, " select children ", {"Pistol"}, {"-"}},
      {kFirearms, true, " select descendants ", {"Pistol", "Gunshot", "Gunshot"}, {"-", "-", "SFX"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waqlTail + std::string(c.item));
    server().clear_log();
    std::vector<qv_WwiseObject> list(1);
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(Wwise_GetChildrenList(c.item, c.recursive, list), 0);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(names(list, 1), c.names);
    for (size_t i = 1; i < list.size(); ++i) {
      EXPECT_EQ(list[i].Language->is_set ? list[i].Language->value : "-", c.languages[i - 1]);
      EXPECT_TRUE(list[i].ID->is_set && list[i].Path->is_set);
      EXPECT_FALSE(list[i].Type->is_set || list[i].Volume->is_set);
    }
    const auto log = server().requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].args, json({{"waql", from(c.item, c.waqlTail)}}));
    EXPECT_EQ(log[0].options, json::parse(R"({"return":["id","name","path","audioSourceLanguage.name"]})"));
  }
  std::vector<qv_WwiseObject> list;
  Wwise_GetChildrenList(kVoGreeting, false, list);
  EXPECT_EQ(list[2].Path->value, "\\Actor-Mixer Hierarchy\\Default Work Unit\\Dialogue\\VO_Greeting\\VO_Greeting_JA");
  EXPECT_EQ(list[2].ID->value, kVoGreetingJa);
}

TEST_F(WwiseHierarchyTest, ChildrenOfAnEmptyIdentifierFailWith40BeforeAnyQuery) {
  std::vector<qv_WwiseObject> list;
  EXPECT_EQ(thrown_code([&] { Wwise_GetChildrenList("", true, list); }), 40);
  EXPECT_EQ(stored_code(), 40);
  EXPECT_EQ(server().request_count(), 0u);
}

TEST_F(WwiseHierarchyTest, ActorAncestorsSkipFoldersWorkUnitsAndEachExcludedNameAlone) {
  const struct {
    Names exclude;
    Names expected;
  } cases[] = {
      // Combat is a virtual folder and Gameplay a work unit: never listed. The project itself
      // is no folder, so it stays (it carries no volume).
      {{}, {"Pistol", "Firearms", "Gameplay SFX", kProjectName}},
      {{"Firearms"}, {"Pistol", "Gameplay SFX", kProjectName}},
      {{"Pistol", "Gameplay SFX", "firearms"}, {"Firearms", kProjectName}},  // exact, case-sensitive
  };
  for (auto c : cases) {
    server().clear_log();
    std::vector<qv_WwiseObject> list(1);
    EXPECT_EQ(Wwise_GetAllActorAncestorList(kGunshot, c.exclude, list), 0);
    EXPECT_EQ(names(list, 1), c.expected);
    const auto log = server().requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].args, json({{"waql", from(kGunshot, " select ancestors ")}}));
    EXPECT_EQ(log[0].options, json::parse(R"({"return":["id","name","type","Volume","MakeUpGain"]})"));
  }
  Names none;
  std::vector<qv_WwiseObject> list;
  Wwise_GetAllActorAncestorList(kGunshot, none, list);
  EXPECT_EQ(list[1].ID->value, kFirearms);
  EXPECT_EQ(list[1].Volume->value, -2.0);
  EXPECT_EQ(list[1].MakeUpGain->value, 1.0);
  EXPECT_FALSE(list[1].Type->is_set);  // read for the filter only
  EXPECT_FALSE(list.back().Volume->is_set);
}

TEST_F(WwiseHierarchyTest, BusWalkFollowsEveryRouteChainByChainAndCutsAtExclusions) {
  const struct {
    const char* label;
    const char* item;
    Names exclude;
    std::function<void()> scene;
    Names expected;
    int masters;
  } cases[] = {
      {"output bus only", kVoGreeting, {}, {}, {"VO", "Master Audio Bus"}, 1},
      // The output bus and the send share the parent bus SFX: it and the master come twice.
      {"a bus reached two ways",
       kGunshot,
       {},
       {},
       {"Weapons", "SFX", "Master Audio Bus", "Slapback", "SFX", "Master Audio Bus"},
       2},
      {"master excluded", kGunshot, {"Master Audio Bus"}, {}, {"Weapons", "SFX", "Slapback", "SFX"}, 0},
      {"first entry excluded", kGunshot, {"Slapback"}, {}, {"Weapons", "SFX", "Master Audio Bus"}, 1},
      // Footsteps sends to Room Verb, walked after the output chain.
      {"a bus's own send",
       kFootstepGrass,
       {},
       {},
       {"Footsteps", "SFX", "Master Audio Bus", "Room Verb", "Environments", "Master Audio Bus"},
       2},
      {"a send chain cut",
       kFootstepGrass,
       {"Environments"},
       {},
       {"Footsteps", "SFX", "Master Audio Bus", "Room Verb"},
       1},
      {"object sends in slot order",
       kWind,
       {"Master Audio Bus"},
       {},
       {"Environments", "Room Verb", "Environments", "Tail Verb", "Environments"},
       0},
      // SFX is walked on two routes and sends to Room Verb on both: no loop, both kept.
      {"the same send on two routes",
       kGunshot,
       {},
       [] { send(kSfxBus, kRoomVerb); },
       {"Weapons", "SFX", "Master Audio Bus", "Slapback", "SFX", "Master Audio Bus", "Room Verb", "Environments",
        "Master Audio Bus", "Room Verb", "Environments", "Master Audio Bus"},
       4},
      {"no buses", kDialogue, {}, {}, {}, 0},
      // Master Audio Bus sits in a work unit under the "Master-Mixer Hierarchy" folder: a chain
      // that carries them adds neither.
      {"work units and folders in a chain",
       kVoGreeting,
       {},
       [] { answer_chain_with_containers(kVoBus); },
       {"VO", "Master Audio Bus"},
       1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.label);
    server().reset();
    server().load_project(fern_test::game_project());
    if (c.scene) c.scene();
    std::vector<qv_WwiseObject> list(1);
    int masters = -1;
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(Wwise_GetAllBusAncestorList(c.item, c.exclude, list, masters), 0);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(names(list, 1), c.expected);
    EXPECT_EQ(masters, c.masters);
  }
}

TEST_F(WwiseHierarchyTest, BusWalkSendsOneChainQueryPerBusAndOneSendsQueryPerNonMasterEntry) {
  std::vector<qv_WwiseObject> list;
  int masters = 0;
  Names none;
  Wwise_GetAllBusAncestorList(kFootstepGrass, none, list, masters);
  EXPECT_EQ(queries(), (Names{from(kFootstepGrass, kStartTail), from(kFootstepsBus, kChainTail),
                              from(kFootstepsBus, kSendsTail), from(kSfxBus, kSendsTail), from(kRoomVerb, kChainTail),
                              from(kRoomVerb, kSendsTail), from(kEnvironmentsBus, kSendsTail)}));
  const auto log = server().requests();
  EXPECT_EQ(log[0].options, json::parse(R"({"return":["id"]})"));
  EXPECT_EQ(log[1].options, json::parse(R"({"return":["id","name","type","Volume","OutputBusVolume","BusVolume"]})"));
  EXPECT_EQ(log[2].options, json::parse(R"({"return":["id"]})"));
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].ID->value, kFootstepsBus);
  EXPECT_EQ(list[0].Type->value, "Bus");
  EXPECT_EQ(list[0].Volume->value, -1.5);
  EXPECT_EQ(list[1].BusVolume->value, 0.5);
  EXPECT_EQ(list[3].Type->value, "AuxBus");
  EXPECT_EQ(list[3].Volume->value, -6.0);
  EXPECT_FALSE(list[0].MakeUpGain->is_set);
}

TEST_F(WwiseHierarchyTest, BusWalkListsABusReachedTwiceOnEachRouteButQueriesItOnce) {
  // Gunshot reaches SFX through Weapons and through Slapback, and both send to Room Verb.
  send(kWeaponsBus, kRoomVerb);
  send(kSlapback, kRoomVerb);
  std::vector<qv_WwiseObject> list;
  int masters = -1;
  Names none;
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_GetAllBusAncestorList(kGunshot, none, list, masters), 0);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(names(list), (Names{"Weapons", "SFX", "Master Audio Bus", "Slapback", "SFX", "Master Audio Bus", "Room Verb",
                                "Environments", "Master Audio Bus", "Room Verb", "Environments", "Master Audio Bus"}));
  EXPECT_EQ(masters, 4);
  // The entries of a route walked again carry what the first one read.
  ASSERT_EQ(list.size(), 12u);
  const std::pair<size_t, size_t> repeats[] = {{1, 4}, {6, 9}, {7, 10}, {8, 11}};
  for (const auto& [first, again] : repeats) {
    EXPECT_EQ(list[again].ID->value, list[first].ID->value) << again;
    EXPECT_EQ(list[again].Type->value, list[first].Type->value) << again;
    EXPECT_EQ(list[again].Volume->value, list[first].Volume->value) << again;
    EXPECT_EQ(list[again].BusVolume->value, list[first].BusVolume->value) << again;
  }
  EXPECT_EQ(queries(), (Names{from(kGunshot, kStartTail), from(kWeaponsBus, kChainTail), from(kWeaponsBus, kSendsTail),
                              from(kSfxBus, kSendsTail), from(kSlapback, kChainTail), from(kSlapback, kSendsTail),
                              from(kRoomVerb, kChainTail), from(kRoomVerb, kSendsTail),
                              from(kEnvironmentsBus, kSendsTail)}));
}

TEST_F(WwiseHierarchyTest, BusWalkOfASendLadderListsEveryRouteUntilTooManyBusesThenFailsWith1) {
  // 12 levels: the last pair is reached along 4096 routes each, tens of thousands of entries.
  const auto pairs = add_send_ladder(12);
  std::vector<qv_WwiseObject> list;
  int masters = 0;
  Names none;
  EXPECT_EQ(thrown_code([&] { Wwise_GetAllBusAncestorList(kVoGreeting, none, list, masters); }), 1);
  EXPECT_EQ(stored_code(), 1);
  // At most a chain query and a sends query per bus, and the start.
  EXPECT_LE(server().request_count(), 2 * 2 * pairs.size() + 1);
  std::vector<qv_WwiseObject> additions;
  double total = 0.0;
  EXPECT_EQ(thrown_code([&] { Wwise_GetTotalVolume(kVoGreeting, "", none, none, additions, total); }), 1);
  EXPECT_EQ(stored_code(), 1);

  // A short ladder lists every route as before.
  server().reset();
  server().load_project(fern_test::game_project());
  add_send_ladder(3);
  list.clear();
  EXPECT_EQ(Wwise_GetAllBusAncestorList(kVoGreeting, none, list, masters), 0);
  EXPECT_EQ(names(list), (Names{"Ladder 0A", "Master Audio Bus", "Ladder 0B", "Master Audio Bus",
                                "Ladder 1A", "Master Audio Bus", "Ladder 1B", "Master Audio Bus",
                                "Ladder 1A", "Master Audio Bus", "Ladder 1B", "Master Audio Bus",
                                "Ladder 2A", "Master Audio Bus", "Ladder 2B", "Master Audio Bus",
                                "Ladder 2A", "Master Audio Bus", "Ladder 2B", "Master Audio Bus",
                                "Ladder 2A", "Master Audio Bus", "Ladder 2B", "Master Audio Bus",
                                "Ladder 2A", "Master Audio Bus", "Ladder 2B", "Master Audio Bus"}));
  EXPECT_EQ(masters, 14);
}

TEST_F(WwiseHierarchyTest, BusWalkEndsWithAFailedStartOrChainQueryButNotWithUnreadableSends) {
  const struct {
    const char* label;
    std::string refused;  // the one query WAAPI refuses
    int code;
    Names appended;  // before the walk ended
  } cases[] = {
      // A bus whose sends cannot be read adds none: Room Verb is never learnt of.
      {"the sends of the output bus", from(kFootstepsBus, kSendsTail), 0, {"Footsteps", "SFX", "Master Audio Bus"}},
      {"the start", from(kFootstepGrass, kStartTail), 37, {}},
      {"the chain of a send's bus", from(kRoomVerb, kChainTail), 37, {"Footsteps", "SFX", "Master Audio Bus"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server().reset();
    server().load_project(fern_test::game_project());
    server().fail_query(c.refused);
    std::vector<qv_WwiseObject> list;
    int masters = 0;
    Names none;
    Bridge_IF::set_errorCode(99);
    if (c.code == 0) {
      EXPECT_EQ(Wwise_GetAllBusAncestorList(kFootstepGrass, none, list, masters), 0);
      EXPECT_EQ(masters, 1);
    } else {
      EXPECT_EQ(thrown_code([&] { Wwise_GetAllBusAncestorList(kFootstepGrass, none, list, masters); }), c.code);
    }
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(names(list), c.appended);
  }
}

TEST_F(WwiseHierarchyTest, SendLoopsEndTheWalkWithCode1InsteadOfRunningForever) {
  const struct {
    const char* label;
    const char* item;
    std::function<void()> scene;
  } cases[] = {
      {"a send to the sender's own child", kGunshot, [] { send(kSfxBus, kSlapback); }},
      {"a bus sending to itself", kVoGreeting, [] { send(kVoBus, kVoBus); }},
      {"a ring of two reverbs", kFootstepGrass,
       [] {
         send(kRoomVerb, kTailVerb);
         send(kTailVerb, kRoomVerb, "UserAuxSend3");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server().reset();
    server().load_project(fern_test::game_project());
    c.scene();
    std::vector<qv_WwiseObject> list;
    int masters = 0;
    Names none;
    std::vector<qv_WwiseObject> additions;
    EXPECT_EQ(thrown_code([&] { Wwise_GetAllBusAncestorList(c.item, none, list, masters); }), 1);
    EXPECT_EQ(stored_code(), 1);
    EXPECT_LT(server().request_count(), 30u);
    double total = 0.0;
    EXPECT_EQ(thrown_code([&] { Wwise_GetTotalVolume(c.item, "", none, none, additions, total); }), 1);
  }
}

TEST_F(WwiseHierarchyTest, UserAuxSendsAreAppendedInSendOrderAndCounted) {
  std::vector<qv_WwiseObject> list;
  int count = -1;
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_GetUserAuxSend(kWind, list, count), 0);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(names(list), (Names{"Room Verb", "Tail Verb"}));
  EXPECT_EQ(list[0].ID->value, kRoomVerb);
  EXPECT_EQ(list[0].UserAuxSendVolume->value, -6.0);
  EXPECT_EQ(list[1].UserAuxSendVolume->value, -12.0);
  EXPECT_FALSE(list[1].UserAuxSendVolume2->is_set || list[1].Type->is_set || list[1].Path->is_set);
  EXPECT_EQ(Wwise_GetUserAuxSend(kWind, list, count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Wwise_GetUserAuxSend(kVoGreeting, list, count), 0);  // no sends
  EXPECT_EQ(count, 4);

  const auto log = server().requests();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].args, json({{"waql", from(kWind)}}));
  EXPECT_EQ(log[0].options, json::parse(R"({"return":[
      "UserAuxSend0.id","UserAuxSend0.name","UserAuxSendVolume0","UserAuxSend1.id","UserAuxSend1.name","UserAuxSendVolume1",
      "UserAuxSend2.id","UserAuxSend2.name","UserAuxSendVolume2","UserAuxSend3.id","UserAuxSend3.name","UserAuxSendVolume3"]})"));

  count = -1;
  EXPECT_EQ(thrown_code([&] { Wwise_GetUserAuxSend("\\Actor-Mixer Hierarchy\\Nothing", list, count); }), 38);
  EXPECT_EQ(stored_code(), 38);
  EXPECT_EQ(count, -1);
}

TEST_F(WwiseHierarchyTest, TotalVolumeOfTheWorkedExample) {
  // Two English sources (-1.5, 0.5), the Sound (-3, +2), Dialogue (-6, 0), the VO bus
  // (-2, 0, -1) plus its addition 1.25, and the master bus (0, 0, 0).
  Names none;
  std::vector<qv_WwiseObject> additions(1);
  additions[0].Name->set("VO");
  additions[0].Volume->set(1.25);
  double total = 99.0;
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_GetTotalVolume(kVoGreeting, "English(US)", none, none, additions, total), 0);
  EXPECT_EQ(total, -9.75);
  EXPECT_EQ(stored_code(), 0);

  EXPECT_EQ(queries(), (Names{from(kVoGreeting, " select children "), from(kVoGreetingEnA), from(kVoGreetingEnB),
                              from(kVoGreeting), from(kVoGreeting, " select ancestors "), from(kVoGreeting, kStartTail),
                              from(kVoBus, kChainTail), from(kVoBus, kSendsTail)}));
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[1].options, json::parse(R"({"return":["VolumeOffset"]})"));  // no language option
  EXPECT_EQ(log[3].options["return"].size(), 20u);                           // the property list
}

TEST_F(WwiseHierarchyTest, TotalVolumeCountsTheSourcesOfTheChosenLanguage) {
  const struct {
    const char* item;
    const char* language;
    double total;
    Names offsetsRead;
  } cases[] = {
      // Base without sources: Sound -1, Dialogue -6, VO bus -3, master 0.
      {kVoGreeting, "English(US)", -11.0, {kVoGreetingEnA, kVoGreetingEnB}},
      {kVoGreeting, "Japanese", -6.0, {kVoGreetingJa}},
      {kVoGreeting, "", -10.0, {}},
      // Base: Sound -2, Foley -3, Gameplay SFX -0.5, Footsteps -1.5, SFX -0.5, Room Verb -6.
      {kFootstepGrass, "", -13.0, {kFootstepGrassSource, kFootstepGrassLayer}},  // SFX and no language
      {kFootstepGrass, "SFX", -14.0, {kFootstepGrassSource}},
      {kFootstepGrass, "English(US)", -13.5, {}},
      {kFootstepStone, "", -13.5, {kFootstepStoneSource}},  // an integer offset adds nothing
  };
  Names exclude{"Environments"};
  Names none;
  std::vector<qv_WwiseObject> additions;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.language);
    server().clear_log();
    double total = 0.0;
    EXPECT_EQ(Wwise_GetTotalVolume(c.item, c.language, exclude, none, additions, total), 0);
    EXPECT_EQ(total, c.total);
    Names read;
    for (const auto& r : server().requests()) {
      if (r.options["return"] == json::array({"VolumeOffset"})) read.push_back(r.args["waql"].get<std::string>());
    }
    Names expected;
    for (const auto& id : c.offsetsRead) expected.push_back(from(id));
    EXPECT_EQ(read, expected);
  }
}

TEST_F(WwiseHierarchyTest, TotalVolumeAddsEveryBusEntryWithItsFirstAdditionAndRounds) {
  const struct {
    const char* label;
    const char* item;
    const char* language;
    Names busExclude, actorExclude;
    std::vector<std::pair<const char*, double>> additions;
    double total;
  } cases[] = {
      // SFX comes twice (via Weapons and via Slapback); its first addition counts each time.
      {"a bus met twice",
       kGunshot,
       "",
       {"Master Audio Bus"},
       {},
       {{"SFX", 0.75}, {"SFX", 100.0}, {"Nowhere", 5.0}},
       -6.0},
      {"actors excluded", kGunshot, "", {"Master Audio Bus"}, {"Firearms", "Pistol"}, {}, -7.0},
      {"rounded half away from zero", kVoGreeting, "English(US)", {}, {}, {{"VO", 1.244}}, -9.76},  // raw -9.756
      {"no master reached", kVoGreeting, "English(US)", {"VO"}, {}, {{"VO", 1.25}}, -8.0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<qv_WwiseObject> additions;
    for (const auto& a : c.additions) {
      qv_WwiseObject o;
      o.Name->set(a.first);
      o.Volume->set(a.second);
      additions.push_back(o);
    }
    double total = 0.0;
    EXPECT_EQ(Wwise_GetTotalVolume(c.item, c.language, c.busExclude, c.actorExclude, additions, total), 0);
    EXPECT_DOUBLE_EQ(total, c.total);
  }
}

TEST_F(WwiseHierarchyTest, TotalVolumeFailures) {
  const struct {
    const char* label;
    std::string item;
    const char* language;
    int code;
    size_t requests;
  } cases[] = {
      {"empty identifier", "", "", 40, 0},
      {"no such object", "\\Actor-Mixer Hierarchy\\Nothing", "", 38, 2},
      {"a child without VolumeOffset", kPistol, "", 39, 2},  // the Sound under Pistol has no language
      // SFX is on both chains; its sends are asked for once.
      {"two chains reach the master", kGunshot, "", 41, 10},
      {"a quote in the identifier", "\\A\" or 1 = \"1", "", 37, 0},
  };
  Names none;
  std::vector<qv_WwiseObject> additions;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    server().clear_log();
    double total = 0.0;
    EXPECT_EQ(thrown_code([&] { Wwise_GetTotalVolume(c.item, c.language, none, none, additions, total); }), c.code);
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(server().request_count(), c.requests);
  }
  double total = 0.0;
  server().fail_uri("ak.wwise.core.object.get");
  EXPECT_EQ(thrown_code([&] { Wwise_GetTotalVolume(kGunshot, "", none, none, additions, total); }), 37);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_GetTotalVolume(kGunshot, "", none, none, additions, total); }), 36);
  EXPECT_EQ(stored_code(), 36);
}

}  // namespace
