// The selection read and the Sound search: exact requests, appended lists, codes.
#include "wwise/Wwise.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::demo;

using namespace qv_api::Wwise;
using nlohmann::json;
using qv_object::qv_WwiseObject;


// The fixture adds a helper that turns a result list into its names in order, for comparing search
// results.
class WwiseSelectionTest : public fern_test::ConnectedWwiseTest {
 protected:
  static std::vector<std::string> names(const std::vector<qv_WwiseObject>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o.Name->value);
    return out;
  }
};

// The list already holds two default entries. The three selected objects are appended behind them,
// so the list grows to 5, and count reports the whole size, 5, not the 3 selected.
TEST_F(WwiseSelectionTest, SelectionIsAppendedWithParentsAndCounted) {
  server().set_selection({kGoodbye, "\\Switches\\Default Work Unit\\Surface\\Stone",
                          kFootstep01});
  std::vector<qv_WwiseObject> list(2);
  int count = -1;
  // The code is planted so that a stored 0 shows a successful read resets it.
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_GetSelectedObjectList(list, count), 0);
  EXPECT_EQ(stored_code(), 0);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(count, 5);
  EXPECT_FALSE(list[0].ID->is_set);  // the old entries stay first
  EXPECT_EQ(list[2].ID->value, kGoodbye);
  EXPECT_EQ(list[2].Name->value, "Goodbye");
  EXPECT_EQ(list[2].Type->value, "Sound");
  EXPECT_EQ(list[2].Path->value, "\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Goodbye");
  EXPECT_EQ(list[2].ParentID->value, kVoices);
  EXPECT_EQ(list[2].ParentName->value, "Voices");
  // The third selection is the Stone switch; its type comes from the reply rather than being fixed
  // to Sound.
  EXPECT_EQ(list[3].Type->value, "Switch");
  // The last entry, Footstep_01, carries the name of its parent, Steps.
  EXPECT_EQ(list[4].ParentName->value, "Steps");
  const auto log = server().requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].uri, "ak.wwise.ui.getSelectedObjects");
  EXPECT_EQ(log[0].args, json::object());
  // The selection call sends no arguments and asks for exactly these five fields. They fill ID,
  // Name, Type and Path, and parent fills ParentID and ParentName.
  EXPECT_EQ(log[0].options, json::parse(R"({"return":["id","name","type","path","parent"]})"));
}

// With nothing selected, count is 0. A reply entry without a parent key leaves both parent fields
// unset while its other fields are filled.
TEST_F(WwiseSelectionTest, EmptySelectionSucceedsAndMissingParentStaysUnset) {
  std::vector<qv_WwiseObject> list;
  int count = -1;
  EXPECT_EQ(Wwise_GetSelectedObjectList(list, count), 0);
  EXPECT_EQ(count, 0);

  server().answer_with("ak.wwise.ui.getSelectedObjects",
                       json::parse(R"({"objects":[{"id":"{1}","name":"N","type":"Sound","path":"\\N"}]})"));
  EXPECT_EQ(Wwise_GetSelectedObjectList(list, count), 0);
  // count equals the list size, here 1, since the list was empty before this call.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].Path->value, "\\N");
  EXPECT_FALSE(list[0].ParentID->is_set);
  EXPECT_FALSE(list[0].ParentName->is_set);
}

TEST_F(WwiseSelectionTest, SelectionFailures) {
  std::vector<qv_WwiseObject> list;
  int count = -1;
  // Each failure is thrown and stored: a reply with no arguments gives 38, a failed request gives
  // 37 and a closed connection gives 36.
  server().answer_with("ak.wwise.ui.getSelectedObjects", std::nullopt);  // a result without arguments
  EXPECT_EQ(thrown_code([&] { Wwise_GetSelectedObjectList(list, count); }), 38);
  EXPECT_EQ(stored_code(), 38);
  server().fail_uri("ak.wwise.ui.getSelectedObjects");
  EXPECT_EQ(thrown_code([&] { Wwise_GetSelectedObjectList(list, count); }), 37);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_GetSelectedObjectList(list, count); }), 36);
  EXPECT_EQ(stored_code(), 36);
  EXPECT_EQ(count, -1);  // not written after a failure
}

// Without a parent, the query starts from all sounds with the always-true 1 = 1, so a name clause
// can be joined with and. With a parent, it selects that object's descendants of type Sound. A
// partial match uses : and an exact match uses =. The query strings, double spaces included, must
// match exactly.
TEST_F(WwiseSelectionTest, SearchBuildsTheQueryFromParentNameAndMatch) {
  using V = std::vector<std::string>;
  const struct {
    std::string parent, name;
    bool partial;
    std::string waql;
    V found;
  } cases[] = {
      {"", "", false, "$ from type sound  where 1 = 1", V{"Hello", "Goodbye", "Hello_Long", "Footstep_01", "Footstep_02", "Hello"}},
      {"", "hello", true, "$ from type sound  where 1 = 1 and  name : \"hello\"", V{"Hello", "Hello_Long", "Hello"}},
      {"", "Hello", false, "$ from type sound  where 1 = 1 and  name = \"Hello\"", V{"Hello", "Hello"}},
      {kVoices, "Hello", false,
       std::string("$ from object \"") + kVoices + "\" select descendants where type = \"Sound\" and  name = \"Hello\"",
       V{"Hello"}},
      {"\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps", "", false,
       "$ from object \"\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\" select descendants where type = \"Sound\"",
       V{"Footstep_01", "Footstep_02", "Hello"}},
      {"", "Nothing", false, "$ from type sound  where 1 = 1 and  name = \"Nothing\"", V{}},
  };
  // Hello appears twice in the results because a second sound of that name lies under Steps, as
  // the parent-limited cases show.
  for (const auto& c : cases) {
    server().clear_log();
    // The list starts with one entry, so results must be appended behind it.
    std::vector<qv_WwiseObject> list(1);
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(Wwise_SearchSoundItemFromName(c.parent, c.name, c.partial, list), 0);
    EXPECT_EQ(stored_code(), 0);
    const auto log = server().requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].args, json({{"waql", c.waql}}));
    EXPECT_EQ(log[0].options, json::parse(R"({"return":["id","name","path"]})"));
    V found = names(list);
    found.erase(found.begin());  // the entry the list already held
    EXPECT_EQ(found, c.found) << c.waql;
    // Found entries carry only id, name and path, the fields requested; type and both parent
    // fields stay unset.
    for (size_t i = 1; i < list.size(); ++i) {
      EXPECT_TRUE(list[i].ID->is_set && list[i].Path->is_set);
      EXPECT_FALSE(list[i].Type->is_set || list[i].ParentID->is_set || list[i].ParentName->is_set);
    }
  }
}

// A quote in either the name or the parent fails with 37 before any request is sent and leaves the
// list empty.
TEST_F(WwiseSelectionTest, SearchRefusesQuotesInsteadOfRewritingTheQuery) {
  // Without the refusal this name would match every Sound of the project.
  for (const auto& args : {std::pair<std::string, std::string>{"", "x\" or type = \"Sound"},
                           std::pair<std::string, std::string>{"\\A\" or 1 = \"1", "Hello"}}) {
    server().clear_log();
    std::vector<qv_WwiseObject> list;
    EXPECT_EQ(thrown_code([&] { Wwise_SearchSoundItemFromName(args.first, args.second, false, list); }), 37);
    EXPECT_EQ(stored_code(), 37);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(server().request_count(), 0u);
  }
  // Backslashes and other characters go in unchanged.
  std::vector<qv_WwiseObject> list;
  // A backslash is passed through unescaped into the partial-match clause.
  EXPECT_EQ(Wwise_SearchSoundItemFromName("", "Foot\\step", true, list), 0);
  EXPECT_EQ(server().requests()[0].args["waql"], "$ from type sound  where 1 = 1 and  name : \"Foot\\step\"");
}

// When the search request fails, 37 is stored and thrown; a closed connection gives 36.
TEST_F(WwiseSelectionTest, SearchFailuresAreStoredAndThrown) {
  std::vector<qv_WwiseObject> list;
  server().fail_uri("ak.wwise.core.object.get");
  EXPECT_EQ(thrown_code([&] { Wwise_SearchSoundItemFromName("", "Hello", false, list); }), 37);
  EXPECT_EQ(stored_code(), 37);
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_SearchSoundItemFromName("", "Hello", false, list); }), 36);
}

}  // namespace
