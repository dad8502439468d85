// Switch container assignments of the fake authoring server, asked over the wire.
#include <gtest/gtest.h>

#include "testing/waapi/fake_waapi_server.h"
#include "testing/waapi/switch_state_project.h"
#include "wwise/waapi_client.h"

namespace {

using namespace fern_test::switch_state;
using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

// Each test reloads the switch-state project into the shared server, so assignments added by one
// test do not reach the next. It then connects the library to that server.
class FakeSwitchContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server().reset();
    server().load_project(fern_test::switch_state_project());
    ASSERT_EQ(qv_waapi_client::connect_to_wwise("127.0.0.1", server().port(), 2000), 0);
  }
  void TearDown() override { qv_waapi_client::disconect_wwise(); }
  static fern_test::FakeWaapiServer& server() { return fern_test::shared_fake_waapi(); }

  // 0 or the call's failure code; result receives the answer.
  static int call(const char* uri, AkJson::Map args, AkJson& result) {
    // The map becomes the arguments object, and the options are an empty map.
    AkJson arguments(std::move(args));
    AkJson options(AkJson::Type::Map);
    return qv_waapi_client::call(uri, arguments, options, result);
  }
  static int add(const char* child, const char* target) {
    AkJson result;
    return call("ak.wwise.core.switchContainer.addAssignment",
                {{"child", AkJson(AkVariant(child))}, {"stateOrSwitch", AkJson(AkVariant(target))}}, result);
  }
  // Lists the container's assignments as child>target strings in the server's order. A failing
  // call is flagged.
  static std::vector<std::string> listed(const char* container) {
    AkJson result;
    EXPECT_EQ(call("ak.wwise.core.switchContainer.getAssignments", {{"id", AkJson(AkVariant(container))}}, result), 0);
    std::vector<std::string> out;
    for (const AkJson& e : result["return"].GetArray()) {
      out.push_back(e["child"].GetVariant().GetString() + ">" + e["stateOrSwitch"].GetVariant().GetString());
    }
    return out;
  }
};

TEST_F(FakeSwitchContainerTest, AddsEachAssignmentOnceAndOnlyToSwitchContainerChildren) {
  const std::string grass = std::string(kGrassStep) + ">" + kGrass;
  // The project starts with one assignment: the grass step to grass.
  EXPECT_EQ(listed(kFootsteps), std::vector<std::string>{grass});
  EXPECT_EQ(add(kStoneStep, kStone), 0);
  EXPECT_EQ(add(kStoneStep, kStone), 37);    // exists already
  EXPECT_EQ(add(kHello, kGrass), 37);        // parent is an actor-mixer
  EXPECT_EQ(add(kStoneStep, kSurface), 37);  // a group, not a switch
  // The rain loop's assignment targets a state. It lies outside Footsteps, so the list below gains
  // only the stone assignment.
  EXPECT_EQ(add(kRainLoop, kRain), 0);       // states too
  EXPECT_EQ(listed(kFootsteps), (std::vector<std::string>{grass, std::string(kStoneStep) + ">" + kStone}));
  AkJson result;
  // Asking for the assignments of kVoices fails with 37.
  EXPECT_EQ(call("ak.wwise.core.switchContainer.getAssignments", {{"id", AkJson(AkVariant(kVoices))}}, result), 37);
}

}  // namespace
