// Creation of work units, folders, actor-mixers, containers, events and actions: the exact
// requests in their order, the objects the server then holds, and the codes of each failure.
#include <functional>

#include "wwise/Wwise.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::demo;

using namespace qv_api::Wwise;
using nlohmann::json;
using Created = std::shared_ptr<qv_object::qv_WwiseObject>;

// URIs of the fake server's requests, which the tests compare against its log.
const char* const kCreateUri = "ak.wwise.core.object.create";
const char* const kGetUri = "ak.wwise.core.object.get";
const char* const kInfoUri = "ak.wwise.core.object.getPropertyInfo";
// The default parent for every kind created here except work units and events.
const std::string kAmWorkUnit = "\\Actor-Mixer Hierarchy\\Default Work Unit";
const std::string kHelloPath = kAmWorkUnit + "\\Voices\\Hello";

// Builds the WAQL form that read-backs and type reads use, e.g. `$ from object "{id}"`.
std::string object_query(const std::string& ref) { return "$ from object \"" + ref + "\""; }

class WwiseCreateTest : public fern_test::ConnectedWwiseTest {
 protected:
  // The URIs of the logged requests in the order they were sent, so a test can check the whole
  // call sequence at once.
  static std::vector<std::string> uris() {
    std::vector<std::string> out;
    for (const auto& r : server().requests()) out.push_back(r.uri);
    return out;
  }

  // The record names the object the server holds now, with exactly ID, Name and Path set, and
  // the last request read that path back by the new identifier.
  static void expect_created(const Created& record, const std::string& type, const std::string& path) {
    ASSERT_TRUE(record);
    // Exactly three fields may serialise, so a Type field or any other extra field would fail
    // here.
    EXPECT_EQ(record->to_json().size(), 3u) << record->to_json();
    EXPECT_TRUE(record->ID->is_set && record->Name->is_set && record->Path->is_set);
    EXPECT_FALSE(record->Type->is_set);
    EXPECT_EQ(record->Path->value, path);
    EXPECT_EQ(server().read(record->ID->value, "type"), json(type));
    EXPECT_EQ(server().read(record->ID->value, "name"), json(record->Name->value));
    EXPECT_EQ(server().read(record->ID->value, "path"), json(path));
    const auto log = server().requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().uri, kGetUri);
    EXPECT_EQ(log.back().args, json({{"waql", object_query(record->ID->value)}}));
    EXPECT_EQ(log.back().options, json::parse(R"({"return":["path"]})"));
  }

  // Returns the arguments of the single create request and checks that it had empty options. It
  // returns a null json when no create was sent, so the caller's comparison fails instead of
  // indexing an empty log.
  static json only_create_args() {
    const auto creates = server().requests_for(kCreateUri);
    EXPECT_EQ(creates.size(), 1u);
    if (creates.empty()) return json();
    EXPECT_EQ(creates[0].options, json::object());
    return creates[0].args;
  }
};

// An empty parent defaults to the hierarchy root for a work unit and to kAmWorkUnit for the other
// kinds, and an empty name defaults per kind. Each call sends a parent check, then the create,
// then a read-back of the path.
TEST_F(WwiseCreateTest, FixedKindsCheckTheParentAndTakeTheirDefaults) {
  const struct {
    std::function<Created()> create;
    std::string parentSent;
    const char* type;
    const char* nameSent;
    std::string path;
  } cases[] = {
      {[] { return Wwise_CreateWorkUnit("", ""); }, "\\Actor-Mixer Hierarchy", "WorkUnit", "New Work Unit",
       "\\Actor-Mixer Hierarchy\\New Work Unit"},
      {[] { return Wwise_CreateVirtualFolder("", ""); }, kAmWorkUnit, "Folder", "New Virtual Folder",
       kAmWorkUnit + "\\New Virtual Folder"},
      {[] { return Wwise_CreateActorMixer("", ""); }, kAmWorkUnit, "ActorMixer", "New Actor-Mixer",
       kAmWorkUnit + "\\New Actor-Mixer"},
      {[] { return Wwise_CreateActorMixer(kSteps, "Layers"); }, kSteps, "ActorMixer", "Layers",
       kAmWorkUnit + "\\Steps\\Layers"},
      {[] { return Wwise_CreateVirtualFolder("\\Events\\Default Work Unit", "Music"); }, "\\Events\\Default Work Unit",
       "Folder", "Music", "\\Events\\Default Work Unit\\Music"},
      {[] { return Wwise_CreateObject(kSteps, "Kick", "Sound"); }, kSteps, "Sound", "Kick",
       kAmWorkUnit + "\\Steps\\Kick"},
  };
  for (const auto& c : cases) {
    server().clear_log();
    Bridge_IF::set_errorCode(99);
    const Created record = c.create();
    EXPECT_EQ(stored_code(), 0) << c.nameSent;
    expect_created(record, c.type, c.path);
    EXPECT_EQ(record->Name->value, c.nameSent);
    EXPECT_EQ(uris(), std::vector<std::string>({kGetUri, kCreateUri, kGetUri})) << c.nameSent;
    // The parent check matches the same string either as an id or as a path, so callers may pass
    // either form.
    EXPECT_EQ(server().requests()[0].args["waql"],
              "$ where id = \"" + c.parentSent + "\" or path = \"" + c.parentSent + "\"");
    EXPECT_EQ(only_create_args(), json({{"parent", c.parentSent},
                                        {"type", c.type},
                                        {"name", c.nameSent},
                                        {"onNameConflict", "rename"}}));
  }
}

TEST_F(WwiseCreateTest, ATakenNameComesBackAsTheNameTheApplicationGave) {
  const Created record = Wwise_CreateActorMixer("", "Voices");
  // The requested name is sent unchanged, and the server's rename to Voices_01 under
  // onNameConflict "rename" is what the record reports.
  EXPECT_EQ(only_create_args()["name"], "Voices");
  EXPECT_EQ(record->Name->value, "Voices_01");
  expect_created(record, "ActorMixer", kAmWorkUnit + "\\Voices_01");
}

// Each case gives the expected code and the number of create requests sent. A name that is not
// UTF-8 is refused before sending, while an empty name or type is sent and fails only at the
// server. Bad parents fail at the existence check, before any create.
TEST_F(WwiseCreateTest, CreationFailuresOfTheCheckedForms) {
  const struct {
    const char* what;
    std::function<void()> setUp;
    std::function<Created()> create;
    int code;
    size_t creates;
  } cases[] = {
      {"missing parent", [] {}, [] { return Wwise_CreateWorkUnit(kMissing, ""); }, 48, 0},
      {"quote in parent", [] {}, [] { return Wwise_CreateVirtualFolder("a\" or name = \"b", ""); }, 37, 0},
      {"parent not UTF-8", [] {}, [] { return Wwise_CreateVirtualFolder("\xFF\xFE", ""); }, 37, 0},
      {"name not UTF-8, refused unsent", [] {}, [] { return Wwise_CreateObject(kSteps, "X\xFF", "Sound"); }, 45, 0},
      {"existence check refused", [] { server().fail_uri(kGetUri); },
       [] { return Wwise_CreateActorMixer(kSteps, "X"); }, 37, 0},
      {"empty name sent unchanged", [] {}, [] { return Wwise_CreateObject(kSteps, "", "Sound"); }, 45, 1},
      {"empty type sent unchanged", [] {}, [] { return Wwise_CreateObject(kSteps, "X", ""); }, 45, 1},
      {"type the parent cannot hold", [] {}, [] { return Wwise_CreateObject(kSteps, "X", "Event"); }, 45, 1},
      {"creation refused", [] { server().fail_uri(kCreateUri); }, [] { return Wwise_CreateActorMixer("", ""); }, 45,
       1},
      {"answer without id",
       [] { server().answer_with(kCreateUri, json({{"name", "X"}})); },
       [] { return Wwise_CreateActorMixer("", ""); }, 45, 1},
      {"read-back refused",
       [] { server().answer_with(kCreateUri, json({{"id", "{x\"}"}, {"name", "X"}})); },
       [] { return Wwise_CreateActorMixer("", ""); }, 45, 1},
      {"read-back finds nothing",
       [] { server().answer_with(kCreateUri, json({{"id", kMissing}, {"name", "X"}})); },
       [] { return Wwise_CreateWorkUnit("", ""); }, 38, 1},
  };
  for (const auto& c : cases) {
    server().reset();
    c.setUp();
    // The code the call throws must also be the one it stores.
    EXPECT_EQ(thrown_code([&] { c.create(); }), c.code) << c.what;
    EXPECT_EQ(stored_code(), c.code) << c.what;
    EXPECT_EQ(server().requests_for(kCreateUri).size(), c.creates) << c.what;
  }
  // Reset first so that none of the failures set up above still applies; once disconnected,
  // creation fails with 36.
  server().reset();
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([] { Wwise_CreateObject(kSteps, "X", "Sound"); }), 36);
  EXPECT_EQ(stored_code(), 36);
}

// Container codes 0 to 3 choose the type. Code 0 sends RandomOrSequence 1 and code 1 sends 0;
// switch and blend send no such property. The sequence has no parent check, only a create and a
// read-back.
TEST_F(WwiseCreateTest, ContainersByCodeWithoutExistenceCheck) {
  const struct {
    int code;
    const char* name;
    const char* type;
    json randomOrSequence;  // null: not sent
    const char* nameSent;
  } cases[] = {
      {0, "", "RandomSequenceContainer", 1, "New Random Container"},
      {1, "Walk", "RandomSequenceContainer", 0, "Walk"},
      {2, "", "SwitchContainer", nullptr, "New Switch Container"},
      {3, "", "BlendContainer", nullptr, "New Blend Container"},
  };
  for (const auto& c : cases) {
    server().clear_log();
    Bridge_IF::set_errorCode(99);
    const Created record = Wwise_CreateContainer("", c.code, c.name);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(uris(), std::vector<std::string>({kCreateUri, kGetUri})) << c.code;
    json expected = {{"parent", kAmWorkUnit}, {"type", c.type}, {"name", c.nameSent}, {"onNameConflict", "rename"}};
    if (!c.randomOrSequence.is_null()) expected["@RandomOrSequence"] = c.randomOrSequence;
    EXPECT_EQ(only_create_args(), expected) << c.code;
    expect_created(record, c.type, kAmWorkUnit + "\\" + record->Name->value);
    EXPECT_EQ(record->Name->value, c.nameSent);
    if (!c.randomOrSequence.is_null()) {
      EXPECT_EQ(server().read(record->ID->value, "RandomOrSequence"), c.randomOrSequence);
    }
  }
}

TEST_F(WwiseCreateTest, ContainerFailuresKeepTheCallsOwnCodes) {
  // Codes outside 0 to 3 fail with 23 before any request, including the existence check.
  for (int code : {4, -1}) {
    server().clear_log();
    EXPECT_EQ(thrown_code([&] { Wwise_CreateContainer(kSteps, code, ""); }), 23);
    EXPECT_EQ(stored_code(), 23);
    EXPECT_EQ(server().request_count(), 0u);
  }
  server().clear_log();
  // With no existence check, a missing parent reaches the create request, and its refusal gives 37
  // rather than the 48 the checked forms return.
  EXPECT_EQ(thrown_code([] { Wwise_CreateContainer(kMissing, 0, ""); }), 37);  // the creation refuses it
  EXPECT_EQ(uris(), std::vector<std::string>({kCreateUri}));
  EXPECT_EQ(only_create_args()["parent"], kMissing);

  // An id containing a quote, or a reply without a name, fails after the create with 37. The
  // checked forms report failures after the create as 45.
  server().answer_with(kCreateUri, json({{"id", "{x\"}"}, {"name", "X"}}));
  EXPECT_EQ(thrown_code([] { Wwise_CreateContainer(kSteps, 2, ""); }), 37);
  server().answer_with(kCreateUri, json({{"id", kMissing}}));
  EXPECT_EQ(thrown_code([] { Wwise_CreateContainer(kSteps, 2, ""); }), 37);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([] { Wwise_CreateContainer(kSteps, 2, ""); }), 36);
  EXPECT_EQ(stored_code(), 36);
}

// Default parent is the Events work unit. An unnamed event takes its name from the action's
// display name and the target name: type 1 on Goodbye gives Play_Goodbye, type 3 with no target
// gives Stop_All. A given name has its blanks replaced ("My Event" becomes My_Event). Type 0 and
// negative types add no child action and never look at the target.
TEST_F(WwiseCreateTest, EventsNameThemselvesAfterTheirActionAndTarget) {
  const json playGoodbye = {{"name", ""}, {"type", "Action"}, {"@ActionType", 1}, {"@Target", kGoodbye}};
  const struct {
    const char* name;
    int actionType;
    std::string target;
    const char* nameSent;
    json children;  // null: not sent
    std::vector<std::string> calls;
  } cases[] = {
      {"", 1, kGoodbye, "Play_Goodbye", json::array({playGoodbye}),
       {kGetUri, kInfoUri, kGetUri, kGetUri, kCreateUri, kGetUri}},
      {"", 3, "", "Stop_All", json::parse(R"([{"name":"","type":"Action","@ActionType":3}])"),
       {kGetUri, kInfoUri, kCreateUri, kGetUri}},
      {"My Event", 2, kHelloPath, "My_Event",
       json::array({{{"name", ""}, {"type", "Action"}, {"@ActionType", 2}, {"@Target", kHelloPath}}}),
       {kGetUri, kGetUri, kCreateUri, kGetUri}},
      {"", 0, kMissing, "New_Event", nullptr, {kGetUri, kCreateUri, kGetUri}},  // the target is not looked at
      {"Hush", -4, "", "Hush", nullptr, {kGetUri, kCreateUri, kGetUri}},
  };
  for (const auto& c : cases) {
    server().clear_log();
    Bridge_IF::set_errorCode(99);
    const Created record = Wwise_CreateEvent("", c.name, c.actionType, c.target);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(uris(), c.calls) << c.nameSent;
    json expected = {{"parent", "\\Events\\Default Work Unit"},
                     {"type", "Event"},
                     {"name", c.nameSent},
                     {"onNameConflict", "rename"}};
    if (!c.children.is_null()) expected["children"] = c.children;
    EXPECT_EQ(only_create_args(), expected) << c.nameSent;
    expect_created(record, "Event", "\\Events\\Default Work Unit\\" + std::string(c.nameSent));
    // The action really is inside the event, aimed at its target.
    std::vector<const fern_test::FakeObject*> actions;
    // Collects every object below the new event in the fake project, to confirm the action was
    // really created there and not just sent.
    server().with_project([&](fern_test::FakeProject& p) { p.descendants(*p.find(record->ID->value), actions); });
    ASSERT_EQ(actions.size(), c.children.is_null() ? 0u : 1u) << c.nameSent;
    if (!actions.empty()) {
      EXPECT_EQ(server().read(actions[0]->id, "ActionType"), json(c.actionType));
      if (!c.target.empty()) {
        // Compares ids because the target may be given as a path, as in the My Event case.
        EXPECT_EQ(server().read(actions[0]->id, "Target.id"), server().read(c.target, "id"));
      }
    }
  }
}

TEST_F(WwiseCreateTest, EventNamesKeepTheLastPieceOfTheDisplayNameAndLoseTheirBlanks) {
  // A sound whose name holds a blank, to show that blanks in the target name also become
  // underscores.
  server().with_project([](fern_test::FakeProject& p) {
    fern_test::FakeObject step;
    step.name = "Foot Step";
    step.type = "Sound";
    step.parent = kSteps;
    p.add(step);
  });
  server().answer_with(kInfoUri, json::parse(R"({"restriction":{"values":[
      {"value": 1, "displayName": "Play"}, {"value": 8, "displayName": "Mixing/Reset Bus Volume"}]}})"));
  EXPECT_EQ(Wwise_CreateEvent("", "", 1, kAmWorkUnit + "\\Steps\\Foot Step")->Name->value, "Play_Foot_Step");
  // Only the text after the last slash of "Mixing/Reset Bus Volume" is used, and its blanks become
  // underscores.
  EXPECT_EQ(Wwise_CreateEvent("", "", 8, "")->Name->value, "Reset_Bus_Volume");
  // No display name for the value: the event would be unnamed, which the application refuses.
  EXPECT_EQ(thrown_code([] { Wwise_CreateEvent("", "", 5, ""); }), 45);
  // The create is still sent, with an empty name, so the 45 comes from the create being refused.
  EXPECT_EQ(server().requests_for(kCreateUri).back().args["name"], "");
}

// Missing parent or target gives 48 and a quoted target gives 37, all before creation. A parent of
// the wrong type reaches the create and fails with 45.
TEST_F(WwiseCreateTest, EventFailures) {
  const struct {
    const char* what;
    const char* parent;
    int actionType;
    std::string target;
    int code;
    size_t creates;
  } cases[] = {
      {"missing parent", kMissing, 1, kHello, 48, 0},
      {"missing target", "", 1, kMissing, 48, 0},
      {"quote in target", "", 1, "x\" or name = \"y", 37, 0},
      {"wrong parent type", kVoices, 0, "", 45, 1},
  };
  for (const auto& c : cases) {
    server().clear_log();
    EXPECT_EQ(thrown_code([&] { Wwise_CreateEvent(c.parent, "", c.actionType, c.target); }), c.code) << c.what;
    EXPECT_EQ(stored_code(), c.code) << c.what;
    EXPECT_EQ(server().requests_for(kCreateUri).size(), c.creates) << c.what;
  }
  server().fail_uri(kInfoUri);
  // A refused getPropertyInfo fails the call with 37 before the create is attempted.
  EXPECT_EQ(thrown_code([] { Wwise_CreateEvent("", "", 1, ""); }), 37);  // before the creation: stays 37
}

// The request order is the event's existence check, its type read, a target check when a target is
// given, the create, and then the read-back. The new action's name is empty, so its path is the
// event's path with a trailing backslash.
TEST_F(WwiseCreateTest, ActionsJoinAnExistingEvent) {
  const struct {
    int actionType;
    std::string target;
    json sent;
    std::vector<std::string> calls;
  } cases[] = {
      {2, kGoodbye,
       {{"parent", kPlayHello}, {"name", ""}, {"type", "Action"}, {"@ActionType", 2}, {"@Target", kGoodbye}},
       {kGetUri, kGetUri, kGetUri, kCreateUri, kGetUri}},
      {3, "", {{"parent", kPlayHello}, {"name", ""}, {"type", "Action"}, {"@ActionType", 3}},
       {kGetUri, kGetUri, kCreateUri, kGetUri}},
  };
  for (const auto& c : cases) {
    server().clear_log();
    Bridge_IF::set_errorCode(99);
    const Created record = Wwise_AddActionToEvent(kPlayHello, c.actionType, c.target);
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(uris(), c.calls);
    EXPECT_EQ(server().requests()[1].args["waql"], object_query(kPlayHello));  // the type read
    EXPECT_EQ(server().requests()[1].options, json::parse(R"({"return":["type"]})"));
    EXPECT_EQ(only_create_args(), c.sent);
    EXPECT_EQ(record->Name->value, "");
    expect_created(record, "Action", "\\Events\\Default Work Unit\\Play_Hello\\");
    EXPECT_EQ(server().read(record->ID->value, "parent.id"), json(kPlayHello));
  }
}

// The checks run in this order: the event exists (48), it is an event (65), the target exists
// (65), and the action type is positive (23). A missing target therefore gives 65 even when the
// action type is 0. No create is sent in any of these cases.
TEST_F(WwiseCreateTest, ActionRefusalsInTheirOrder) {
  const struct {
    const char* what;
    const char* event;
    int actionType;
    const char* target;
    int code;
  } cases[] = {
      {"no such event", kMissing, 1, "", 48},
      {"not an event", kHello, 1, "", 65},
      {"missing target before the action type", kPlayHello, 0, kMissing, 65},
      {"no action type", kPlayHello, 0, "", 23},
      {"negative action type", kPlayHello, -1, kHello, 23},
  };
  for (const auto& c : cases) {
    server().clear_log();
    EXPECT_EQ(thrown_code([&] { Wwise_AddActionToEvent(c.event, c.actionType, c.target); }), c.code) << c.what;
    EXPECT_EQ(stored_code(), c.code) << c.what;
    EXPECT_TRUE(server().requests_for(kCreateUri).empty()) << c.what;
  }
  server().fail_uri(kCreateUri);
  // After every check passes, a refused create gives 45.
  EXPECT_EQ(thrown_code([] { Wwise_AddActionToEvent(kPlayHello, 1, ""); }), 45);
  EXPECT_EQ(stored_code(), 45);
}

}  // namespace
