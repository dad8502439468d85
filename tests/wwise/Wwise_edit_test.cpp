// Edits of one object: the exact request sent, the project changed behind it, and the checks
// and codes around it.
#include "wwise/Wwise.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::demo;

using namespace qv_api::Wwise;
using nlohmann::json;


using WwiseEditTest = fern_test::ConnectedWwiseTest;

// Each varType alternative maps to one JSON kind. A non-null pointer is sent as true and a null
// pointer as false.
TEST_F(WwiseEditTest, SetPropertySendsTheValueTypedByItsAlternative) {
  const struct {
    const char* property;
    varType value;
    json sent;
  } cases[] = {
      {"Pitch", varType(3), json(3)},
      {"Volume", varType(3.0), json(3.0)},
      {"IsStreamingEnabled", varType(false), json(false)},
      {"IsStreamingEnabled", varType(reinterpret_cast<MediaItem*>(0x10)), json(true)},
      {"IsStreamingEnabled", varType(static_cast<void*>(nullptr)), json(false)},
      {"Comment", varType(std::string("note")), json("note")},
  };
  for (const auto& c : cases) {
    server().clear_log();
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(Wwise_SetProperty(kHello, c.property, c.value), 0);
    EXPECT_EQ(stored_code(), 0);
    const auto log = server().requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].uri, "ak.wwise.core.object.setProperty");
    EXPECT_EQ(log[0].args, json({{"object", kHello}, {"property", c.property}, {"value", c.sent}}));
    // nlohmann::json treats 3 and 3.0 as equal, so this separate check is what shows an int stays
    // an integer and a double stays a float.
    EXPECT_EQ(log[0].args["value"].is_number_float(), c.sent.is_number_float()) << c.property;
    EXPECT_EQ(log[0].options, json::object());
    EXPECT_EQ(*server().read(kHello, c.property), c.sent);  // a later read sees it
  }
  varType read = 0;
  // Reading Volume back gives the double alternative, matching the last value set.
  Wwise_GetProperty(kHello, "Volume", read, "");
  EXPECT_EQ(read, varType(3.0));
}

TEST_F(WwiseEditTest, SetPropertyFailuresAreStoredAndThrown) {
  // A missing object, an unknown property and a wrongly typed value are all refused by the server,
  // and each gives 37.
  EXPECT_EQ(thrown_code([] { Wwise_SetProperty(kMissing, "Volume", 1.0); }), 37);
  EXPECT_EQ(thrown_code([] { Wwise_SetProperty(kHello, "NoSuchProperty", 1.0); }), 37);
  EXPECT_EQ(thrown_code([] { Wwise_SetProperty(kHello, "Volume", std::string("loud")); }), 37);
  EXPECT_EQ(stored_code(), 37);
  // A real JSON cannot carry fails the call and sends nothing.
  server().clear_log();
  // NaN has no JSON representation, so the call fails with 37 before any request is logged.
  EXPECT_EQ(thrown_code([] { Wwise_SetProperty(kHello, "Volume", std::nan("")); }), 37);
  EXPECT_EQ(server().request_count(), 0u);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([] { Wwise_SetProperty(kHello, "Volume", 1.0); }), 36);
}

TEST_F(WwiseEditTest, SetReferenceChecksThenSetsOrClears) {
  Wwise_SetReference(kHello, "OutputBus", kReverb);
  EXPECT_EQ((*server().read(kHello, "OutputBus"))["id"], kReverb);
  auto sets = server().requests_for("ak.wwise.core.object.setReference");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].args, json({{"object", kHello}, {"reference", "OutputBus"}, {"value", kReverb}}));
  // The two gets are the existence checks of the item and of the target.
  EXPECT_EQ(server().requests_for("ak.wwise.core.object.get").size(), 2u);  // both objects checked

  server().clear_log();
  Bridge_IF::set_errorCode(99);
  // An empty target clears the reference: it is sent as NULL_GUID and only the item is checked.
  Wwise_SetReference(kHello, "OutputBus", "");
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(server().requests_for("ak.wwise.core.object.get").size(), 1u);  // no check of an empty target
  sets = server().requests_for("ak.wwise.core.object.setReference");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].args["value"], NULL_GUID);
  EXPECT_EQ((*server().read(kHello, "OutputBus"))["id"], NULL_GUID);
}

TEST_F(WwiseEditTest, SetReferenceRefusals) {
  const struct {
    const char* item;
    const char* property;
    const char* target;
    int code;
    size_t queries;
  } cases[] = {
      {kHello, "", kReverb, 39, 0},
      {kMissing, "OutputBus", kReverb, 48, 1},
      {kHello, "OutputBus", kMissing, 48, 2},
      {kHello, "OutputBus", "a\" or name = \"b", 37, 1},
  };
  for (const auto& c : cases) {
    server().clear_log();
    EXPECT_EQ(thrown_code([&] { Wwise_SetReference(c.item, c.property, c.target); }), c.code) << c.item;
    EXPECT_EQ(stored_code(), c.code);
    EXPECT_EQ(server().request_count(), c.queries) << c.item;
    EXPECT_TRUE(server().requests_for("ak.wwise.core.object.setReference").empty());
  }
}

TEST_F(WwiseEditTest, MoveRenamesOnConflictAndReportsFailuresAsOne) {
  Bridge_IF::set_errorCode(99);
  // Steps already holds a "Hello": the moved one is renamed.
  EXPECT_EQ(Wwise_MoveObject(kHello, kSteps), 0);
  EXPECT_EQ(stored_code(), 0);
  const auto moves = server().requests_for("ak.wwise.core.object.move");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].args, json({{"object", kHello}, {"parent", kSteps}, {"onNameConflict", "rename"}}));
  EXPECT_EQ(moves[0].options, json::object());
  EXPECT_EQ(*server().read(kHello, "parent.id"), kSteps);
  EXPECT_NE(*server().read(kHello, "name"), "Hello");

  // A missing object and a move into the object's own descendant both return 1 and store 37.
  EXPECT_EQ(Wwise_MoveObject(kMissing, kSteps), 1);
  EXPECT_EQ(stored_code(), 37);
  EXPECT_EQ(Wwise_MoveObject(kVoices, kGoodbye), 1);  // into its own descendant
  EXPECT_EQ(stored_code(), 37);
}

TEST_F(WwiseEditTest, SetNameRenamesAndReportsFailuresAsOne) {
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_SetName(kGoodbye, "Farewell"), 0);
  EXPECT_EQ(stored_code(), 0);
  const auto names = server().requests_for("ak.wwise.core.object.setName");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].args, json({{"object", kGoodbye}, {"value", "Farewell"}}));
  EXPECT_EQ(names[0].options, json::object());
  EXPECT_EQ(*server().read(kGoodbye, "path"), "\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Farewell");

  EXPECT_EQ(Wwise_SetName(kMissing, "X"), 1);
  EXPECT_EQ(stored_code(), 37);
  // An empty name is refused with 37, like a missing object; once disconnected, the call stores
  // 36.
  EXPECT_EQ(Wwise_SetName(kGoodbye, ""), 1);
  EXPECT_EQ(stored_code(), 37);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(Wwise_SetName(kGoodbye, "Y"), 1);
  EXPECT_EQ(stored_code(), 36);
}

TEST_F(WwiseEditTest, DeleteChecksExistenceFirst) {
  Wwise_DeleteObject(kGoodbye);
  const auto deletes = server().requests_for("ak.wwise.core.object.delete");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].args, json({{"object", kGoodbye}}));
  EXPECT_FALSE(Wwise_ExistsObject(kGoodbye));

  server().clear_log();
  // The object is already gone, so the existence check fails with 48 and no delete request is
  // sent.
  EXPECT_EQ(thrown_code([] { Wwise_DeleteObject(kGoodbye); }), 48);
  EXPECT_EQ(stored_code(), 48);
  EXPECT_TRUE(server().requests_for("ak.wwise.core.object.delete").empty());
}

}  // namespace
