// Switch and state sets and the switch assignment, checked against the requests that reached
// the server and the project behind it.
#include <functional>
#include <optional>

#include "wwise/Wwise.h"
#include "testing/waapi/switch_state_project.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::switch_state;
using namespace qv_api::Wwise;
using nlohmann::json;
using qv_object::qv_WwiseObject;

class SwitchStateTest : public fern_test::ConnectedWwiseTest {
 protected:
  // Runs the base fixture's setup first and then loads switch_state_project into the fake server,
  // so every test starts from that same project and the helpers below read its state.
  void SetUp() override {
    ConnectedWwiseTest::SetUp();
    server().load_project(fern_test::switch_state_project());
  }

  // One line per request: an object query as its WAQL and return list, anything else as its
  // URI and arguments.
  static std::vector<std::string> request_lines(bool withQueries = true) {
    // Object queries are shown as their WAQL followed by " -> " and the dumped return list, for
    // example "$ from object \"X\" -> [\"id\"]". With withQueries false they are dropped, which
    // leaves only calls that bind, list or add.
    std::vector<std::string> lines;
    for (const auto& r : server().requests()) {
      if (r.uri == "ak.wwise.core.object.get") {
        if (withQueries) lines.push_back(r.args["waql"].get<std::string>() + " -> " + r.options["return"].dump());
      } else {
        lines.push_back(r.uri + " " + r.args.dump());
      }
    }
    return lines;
  }

  // Keeps the records' order, so comparisons against these ids also check the order in which items
  // were appended.
  static std::vector<std::string> ids(const std::vector<qv_WwiseObject>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.ID->value);
    return out;
  }

  // Each pair is (child, switch or state), as in {kGrassStep, kGrass}. The container must exist,
  // because find's result is dereferenced without a check. The list is copied out so the
  // comparison happens after with_project returns.
  static std::vector<std::pair<std::string, std::string>> assignments(const char* container) {
    std::vector<std::pair<std::string, std::string>> out;
    server().with_project([&](fern_test::FakeProject& p) { out = p.find(container)->assignments; });
    return out;
  }

  // Returns the "id" of the referenced object, which is NULL_GUID when no reference is set. The
  // read's result is dereferenced directly, so the item must be readable.
  static std::string reference(const char* item, const char* name) {
    return (*server().read(item, name))["id"].get<std::string>();
  }
};

// Builds the expected line for an existence check. It matches either id or path, so the same text
// works whether the caller passed a GUID or a path.
std::string exists_query(const std::string& ref) {
  return "$ where id = \"" + ref + "\" or path = \"" + ref + "\" -> [\"id\"]";
}
// Builds the expected line for reading a single property of an object, given by id or path.
std::string property_query(const std::string& ref, const char* property) {
  return "$ from object \"" + ref + "\" -> [\"" + property + "\"]";
}

// ---- sets ---------------------------------------------------------------------------------

TEST_F(SwitchStateTest, SwitchSetTakesTheFirstGroupOfTheNameAndAppendsItsSwitches) {
  // Each starting value is a marker: Type "kept", an "earlier" entry, count -1 and stored code 99.
  // Together they show that the call overwrites only ID, Name and Path, appends to the list, sets
  // count and stores 0.
  qv_WwiseObject group;
  group.Type->set("kept");
  std::vector<qv_WwiseObject> list(1);
  list[0].ID->set("earlier");
  int count = -1;
  Bridge_IF::set_errorCode(99);

  EXPECT_EQ(Wwise_GetSwitchSet("Surface", group, list, count), 0);
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(group.ID->value, kSurface);
  EXPECT_EQ(group.Name->value, "Surface");
  EXPECT_EQ(group.Path->value, "\\Switches\\Default Work Unit\\Surface");
  EXPECT_EQ(group.Type->value, "kept");
  // The switches are appended after "earlier" in the order the server lists the group's children:
  // Grass, then Stone.
  EXPECT_EQ(ids(list), (std::vector<std::string>{"earlier", kGrass, kStone}));
  EXPECT_EQ(list[2].Name->value, "Stone");
  EXPECT_EQ(list[2].Path->value, "\\Switches\\Default Work Unit\\Surface\\Stone");
  EXPECT_FALSE(list[2].Type->is_set);
  // 3 is the list's size after appending, made of 1 earlier entry and 2 switches, not the number
  // of switches found.
  EXPECT_EQ(count, 3);
  const auto log = server().requests();
  // The first request finds the group by name. The second lists its children by the id from that
  // reply. Note that "id =\"" has no space after "=".
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].args, json({{"waql", "$ from type SwitchGroup where name = \"Surface\""}}));
  EXPECT_EQ(log[1].args,
            json({{"waql", std::string("$ from type SwitchGroup where id =\"") + kSurface + "\" select children"}}));
  for (const auto& r : log) {
    EXPECT_EQ(r.uri, "ak.wwise.core.object.get");
    EXPECT_EQ(r.options, json::parse(R"({"return":["id","name","path"]})"));
  }

  // A group without switches leaves the list as it was and counts it.
  EXPECT_EQ(Wwise_GetSwitchSet("Empty", group, list, count), 0);
  // Count stays 3 after this call, which confirms that it reports the list's size.
  EXPECT_EQ(group.ID->value, kEmptySwitchGroup);
  EXPECT_EQ(count, 3);
}

TEST_F(SwitchStateTest, StateSetListsTheStatesLeavingOutExactlyNoneWhenAsked) {
  // Each case gives a group name, whether to drop "None", the expected group id and the expected
  // states in order.
  const struct {
    const char* group;
    bool ignoreNone;
    const char* groupId;
    std::vector<std::string> states;
  } cases[] = {
      {"Health", true, kHealth, {kLow, kHigh}},
      {"Health", false, kHealth, {kHealthNone, kLow, kHigh}},
      {"Mood", true, kMood, {kMoodLowerNone, kMoodNoneBlank, kCalm}},  // "none" and "None " stay
      {"Quiet", true, kQuiet, {}},
  };
  for (const auto& c : cases) {
    Bridge_IF::set_errorCode(99);
    const StateSet set = Wwise_GetStateSet(c.group, c.ignoreNone);
    // Both members must hold values before they are dereferenced below.
    ASSERT_TRUE(set.first && set.second);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(set.first->ID->value, c.groupId) << c.group;
    EXPECT_EQ(set.first->Name->value, c.group);
    EXPECT_FALSE(set.first->Type->is_set);
    EXPECT_EQ(ids(*set.second), c.states) << c.group << " " << c.ignoreNone;
  }
  // The requests do not depend on the "None" filter. They are the same name lookup and children
  // listing as for switch groups, with StateGroup as the type.
  server().clear_log();
  Wwise_GetStateSet("Health", true);
  EXPECT_EQ(request_lines(),
            (std::vector<std::string>{"$ from type StateGroup where name = \"Health\" -> [\"id\",\"name\",\"path\"]",
                                      std::string("$ from type StateGroup where id =\"") + kHealth +
                                          "\" select children -> [\"id\",\"name\",\"path\"]"}));
}

TEST_F(SwitchStateTest, SetReadsReportUnknownGroupsAndRefuseQuotes) {
  qv_WwiseObject group;
  std::vector<qv_WwiseObject> list;
  int count = -1;
  // Unknown names report 38 for switch sets and 48 for state sets, each after a single query. A
  // name containing a quote is refused with 37 before any request, so it never reaches the WAQL.
  const struct {
    bool switchSet;
    const char* name;
    int code;
    size_t requests;
  } cases[] = {
      {true, "Nowhere", 38, 1},
      {false, "Nowhere", 48, 1},
      {true, "Health", 38, 1},    // a state group is no switch group
      {false, "Surface", 48, 1},  // and the other way round
      {true, "Surface\" or name = \"Empty", 37, 0},
      {false, "Health\" or name = \"Quiet", 37, 0},
  };
  for (const auto& c : cases) {
    server().clear_log();
    const int code = c.switchSet ? thrown_code([&] { Wwise_GetSwitchSet(c.name, group, list, count); })
                                 : thrown_code([&] { Wwise_GetStateSet(c.name, true); });
    // Each refusal throws, and the code it throws must also be the stored code.
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(server().request_count(), c.requests) << c.name;
  }
  // The failed reads leave every output untouched.
  EXPECT_FALSE(group.ID->is_set);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(count, -1);
  // Once disconnected, both reads report 36.
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_GetSwitchSet("Surface", group, list, count); }), 36);
  EXPECT_EQ(thrown_code([&] { Wwise_GetStateSet("Health", true); }), 36);
}

// ---- assignment -----------------------------------------------------------------------------

TEST_F(SwitchStateTest, AssignmentChecksReadsBindsThenAdds) {
  // With isDefault false, the order is: check that item and target exist, read properties, check
  // that container and group exist, then bind, list and add. DefaultSwitchOrState is never sent.
  Bridge_IF::set_errorCode(99);
  Wwise_AssignToSwitch(kStoneStep, kStone, false);
  EXPECT_EQ(stored_code(), 0);
  const std::string S = kStoneStep, T = kStone, C = kFootsteps;
  EXPECT_EQ(request_lines(),
            (std::vector<std::string>{
                exists_query(S),
                exists_query(T),
                property_query(S, "parent.id"),
                property_query(S, "id"),
                property_query(T, "id"),
                property_query(C, "type"),
                property_query(T, "type"),
                property_query(T, "parent.id"),
                exists_query(C),
                exists_query(kSurface),
                "ak.wwise.core.object.setReference " +
                    json({{"object", C}, {"reference", "SwitchGroupOrStateGroup"}, {"value", kSurface}}).dump(),
                "ak.wwise.core.switchContainer.getAssignments " + json({{"id", C}}).dump(),
                "ak.wwise.core.switchContainer.addAssignment " + json({{"child", S}, {"stateOrSwitch", T}}).dump(),
            }));
  // addAssignment carries no options.
  for (const auto& r : server().requests_for("ak.wwise.core.switchContainer.addAssignment")) {
    EXPECT_EQ(r.options, json::object());
  }
  // The Stone pair is added next to the existing Grass pair.
  EXPECT_EQ(assignments(kFootsteps),
            (std::vector<std::pair<std::string, std::string>>{{kGrassStep, kGrass}, {kStoneStep, kStone}}));
  EXPECT_EQ(reference(kFootsteps, "DefaultSwitchOrState"), NULL_GUID);  // not asked to change
}

TEST_F(SwitchStateTest, AssignmentSendsIdentifiersAndAddsOnlyWhatIsMissing) {
  // Items and targets may be given as ids or paths. The "sent" list records only the bind, list
  // and add calls, and skips the queries.
  const char* const kGrassStepPath = "\\Actor-Mixer Hierarchy\\Default Work Unit\\Footsteps\\Grass_Step";
  const char* const kRainPath = "\\States\\Default Work Unit\\Weather\\Rain";
  const struct {
    const char* item;
    const char* target;
    bool isDefault;
    const char* container;
    const char* group;
    std::vector<std::string> sent;  // the requests after the property reads
  } cases[] = {
      // Already assigned: bound again, made the default, nothing added.
      {kGrassStep,
       kGrass,
       true,
       kFootsteps,
       kSurface,
       {"setReference SwitchGroupOrStateGroup " + std::string(kSurface), "getAssignments",
        "setReference DefaultSwitchOrState " + std::string(kGrass)}},
      // Assigned to Grass already: Stone is another assignment of the same child.
      {kGrassStepPath,
       kStone,
       false,
       kFootsteps,
       kSurface,
       {"setReference SwitchGroupOrStateGroup " + std::string(kSurface), "getAssignments",
        "addAssignment " + std::string(kGrassStep) + " " + kStone}},
      // A state, both given as paths: the container follows the state group.
      {"\\Actor-Mixer Hierarchy\\Default Work Unit\\Ambience\\Rain_Loop",
       kRainPath,
       true,
       kAmbience,
       kWeather,
       {"setReference SwitchGroupOrStateGroup " + std::string(kWeather), "getAssignments",
        "addAssignment " + std::string(kRainLoop) + " " + kRain,
        "setReference DefaultSwitchOrState " + std::string(kRain)}},
  };
  // The cases share one project and run in order. Later cases and the checks after the loop
  // therefore see earlier changes.
  for (const auto& c : cases) {
    server().clear_log();
    Wwise_AssignToSwitch(c.item, c.target, c.isDefault);
    std::vector<std::string> sent;
    for (const auto& r : server().requests()) {
      const std::string& uri = r.uri;
      if (uri == "ak.wwise.core.object.setReference") {
        // Every setReference must be sent to the container, never to the item.
        EXPECT_EQ(r.args["object"], c.container);
        sent.push_back("setReference " + r.args["reference"].get<std::string>() + " " +
                       r.args["value"].get<std::string>());
      } else if (uri == "ak.wwise.core.switchContainer.getAssignments") {
        EXPECT_EQ(r.args, json({{"id", c.container}}));
        sent.push_back("getAssignments");
      } else if (uri == "ak.wwise.core.switchContainer.addAssignment") {
        sent.push_back("addAssignment " + r.args["child"].get<std::string>() + " " +
                       r.args["stateOrSwitch"].get<std::string>());
      }
    }
    EXPECT_EQ(sent, c.sent) << c.item;
    // The binding is checked in the project itself, not only in the requests sent.
    EXPECT_EQ(reference(c.container, "SwitchGroupOrStateGroup"), c.group);
  }
  // Grass comes from the first case. The second case, with isDefault false, leaves it as it is.
  EXPECT_EQ(reference(kFootsteps, "DefaultSwitchOrState"), kGrass);
  EXPECT_EQ(reference(kAmbience, "DefaultSwitchOrState"), kRain);
  // One child can hold two assignments. Pairs are stored by id even when the item was given as a
  // path.
  EXPECT_EQ(assignments(kFootsteps),
            (std::vector<std::pair<std::string, std::string>>{{kGrassStep, kGrass}, {kGrassStep, kStone}}));
}

TEST_F(SwitchStateTest, AssignmentRefusalsChangeNothing) {
  const struct {
    const char* item;
    const char* target;
    int code;
    // scene is an optional hook that scripts a server reply before the call.
    std::function<void()> scene;
  } cases[] = {
      {fern_test::demo::kMissing, kGrass, 48, {}},
      {kStoneStep, fern_test::demo::kMissing, 48, {}},
      {kHello, kGrass, 59, {}},        // its parent is an actor-mixer
      {kStoneStep, kSurface, 58, {}},  // a switch group, not a switch
      {kStoneStep, kHealth, 58, {}},   // a state group, not a state
      {kStoneStep, kFootsteps, 58, {}},
      // A target whose type does not arrive as text.
      {kStoneStep, kStone, 1,
       [] {
         // The reply gives "type" as a number. The test expects this to be refused with code 1.
         server().answer_query("$ from object \"" + std::string(kStone) + "\"",
                               {{"return", json::array({{{"id", kStone}, {"type", 7}}})}});
       }},
  };
  for (const auto& c : cases) {
    // The scene runs before the log is cleared, so only the assignment's own requests are checked.
    if (c.scene) c.scene();
    server().clear_log();
    EXPECT_EQ(thrown_code([&] { Wwise_AssignToSwitch(c.item, c.target, true); }), c.code) << c.item << " " << c.target;
    EXPECT_EQ(stored_code(), c.code);
    // An empty result means only object queries went out: nothing was bound, listed or added.
    EXPECT_EQ(request_lines(false), std::vector<std::string>()) << c.item;  // queries only
  }
  // The project's assignments and default are exactly as they were loaded.
  EXPECT_EQ(assignments(kFootsteps), (std::vector<std::pair<std::string, std::string>>{{kGrassStep, kGrass}}));
  EXPECT_EQ(reference(kFootsteps, "DefaultSwitchOrState"), NULL_GUID);

  // The container stays bound to the group when a later step fails.
  server().fail_uri("ak.wwise.core.switchContainer.getAssignments");
  // The binding made before getAssignments is not undone when that call fails, and nothing is
  // added afterwards.
  EXPECT_EQ(thrown_code([] { Wwise_AssignToSwitch(kRainLoop, kRain, true); }), 37);
  EXPECT_EQ(stored_code(), 37);
  EXPECT_EQ(reference(kAmbience, "SwitchGroupOrStateGroup"), kWeather);
  EXPECT_TRUE(server().requests_for("ak.wwise.core.switchContainer.addAssignment").empty());

  qv_waapi_client::disconect_wwise();
  // Once disconnected, the assignment reports 36.
  EXPECT_EQ(thrown_code([] { Wwise_AssignToSwitch(kStoneStep, kStone, false); }), 36);
}

TEST_F(SwitchStateTest, AssignmentListThatCannotBeReadFailsWith37AndAddsNothing) {
  // The three replies are: no arguments at all, a "return" that is not an array, and an array of
  // plain strings instead of records.
  const std::optional<json> replies[] = {
      std::nullopt,  // a result without arguments
      json::parse(R"({"return":5})"),
      json::parse(R"({"return":["x"]})"),
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply ? reply->dump() : "no arguments");
    // This replaces the getAssignments reply for the run that follows.
    server().answer_with("ak.wwise.core.switchContainer.getAssignments", reply);
    server().clear_log();
    EXPECT_EQ(thrown_code([] { Wwise_AssignToSwitch(kStoneStep, kStone, false); }), 37);
    EXPECT_EQ(stored_code(), 37);
    EXPECT_TRUE(server().requests_for("ak.wwise.core.switchContainer.addAssignment").empty());
  }
  // None of the unreadable replies changed the assignments.
  EXPECT_EQ(assignments(kFootsteps), (std::vector<std::pair<std::string, std::string>>{{kGrassStep, kGrass}}));
}

}  // namespace
