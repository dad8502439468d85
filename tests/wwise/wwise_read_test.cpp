// The check every object query's reply passes before it is read: a "return" array of objects,
// or the reply counts as a failed call (37), whichever operation asked.
#include <optional>
#include <string>
#include <vector>

#include "tests/wwise/wwise_fixture.h"
#include "wwise/Wwise.h"
#include "wwise/wwise_read.h"

namespace {

using namespace fern_test::demo;
using namespace qv_api::Wwise;
using nlohmann::json;

using WwiseReadTest = fern_test::ConnectedWwiseTest;

// Every malformed reply gives 37 through the raw query, the children list and the existence check
// alike. The output vector keeps its size of 1, and after a reset the same connection serves
// correctly again.
TEST_F(WwiseReadTest, ReplyWithoutAnArrayOfObjectsUnderReturnFailsWith37AndTheConnectionServesOn) {
  // nullopt makes the fake send a result that has no arguments at all; the remaining replies
  // differ in what sits under return.
  const std::optional<json> replies[] = {
      std::nullopt,  // a result without arguments
      json::object(),
      json::parse(R"({"return":5})"),
      json::parse(R"({"return":null})"),
      json::parse(R"({"return":{"id":"{C0000000-0000-0000-0000-000000000002}"}})"),
      json::parse(R"({"return":[5]})"),
      json::parse(R"({"return":[{"id":"{C0000000-0000-0000-0000-000000000002}"},"x"]})"),
      json::parse(R"({"return":[{"id":"{C0000000-0000-0000-0000-000000000002}"},[]]})"),
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply ? reply->dump() : "no arguments");
    server().answer_with("ak.wwise.core.object.get", reply);

    qv_waapi_client::AkJson result;
    EXPECT_EQ(read::query("$ from object \"" + std::string(kVoices) + "\"", read::return_options({"id"}), result), 37);

    std::vector<qv_object::qv_WwiseObject> children(1);
    // Setting 99 first shows that the failure overwrites the stored code instead of leaving an old
    // one.
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(thrown_code([&] { Wwise_GetChildrenList(kVoices, false, children); }), 37);
    EXPECT_EQ(stored_code(), 37);
    EXPECT_EQ(children.size(), 1u);

    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(thrown_code([] { Wwise_ExistsObject(kHello); }), 37);
    EXPECT_EQ(stored_code(), 37);

    server().reset();  // the project answers again, on the same connection
    EXPECT_EQ(Wwise_GetChildrenList(kVoices, false, children), 0);
    EXPECT_EQ(children.size(), 4u);
    EXPECT_TRUE(Wwise_ExistsObject(kHello));
    EXPECT_EQ(stored_code(), 0);
  }
}

// An empty return array is a success: no entries, an empty children list, false from ExistsObject,
// and the stored 99 cleared to 0.
TEST_F(WwiseReadTest, EmptyReturnArrayIsAValidNothingFound) {
  server().answer_with("ak.wwise.core.object.get", json::parse(R"({"return":[]})"));
  qv_waapi_client::AkJson result;
  EXPECT_EQ(read::query("$ from object \"" + std::string(kVoices) + "\"", read::return_options({"id"}), result), 0);
  EXPECT_TRUE(read::entries(result).empty());

  std::vector<qv_object::qv_WwiseObject> children;
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(Wwise_GetChildrenList(kVoices, false, children), 0);
  EXPECT_TRUE(children.empty());
  EXPECT_EQ(stored_code(), 0);
  Bridge_IF::set_errorCode(99);
  EXPECT_FALSE(Wwise_ExistsObject(kHello));
  EXPECT_EQ(stored_code(), 0);
}

}  // namespace
