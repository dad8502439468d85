// The five Wwise functions the host calls directly, reached the way the host reaches them:
// the C function and the vararg form read back from the simulated host's registry after the
// extension entry ran, against the fake Wwise authoring server.
#include "frontends/wwise_host_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "testing/commands/command_stand_ins.h"
#include "testing/companion/companion_home.h"
#include "core/errors/Bridge_IF.h"
#include "frontends/reaper_KORVANE_FERN.h"
#include "wwise/Wwise.h"
#include "testing/host/host_sim.h"
#include "testing/waapi/fake_waapi_server.h"

namespace {

using namespace fern_test::demo;

using Vararg = void* (*)(void**, int);
using ConnectFn = int (*)(const char*, int, int);
using StatusFn = int (*)();
using ProjectNameFn = int (*)(char*, int);
using TwoTextsFn = int (*)(const char*, const char*);


// Packs an integer into a void* argument slot through intptr_t. Vararg results are compared
// against slots built the same way.
void* slot(long long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

class WwiseHostForms : public ::testing::Test {
 protected:
  // One server is shared by all tests, which is why SetUp resets it first.
  static fern_test::FakeWaapiServer& server() { return fern_test::shared_fake_waapi(); }

  void SetUp() override {
    server().reset();
    fern_sim_reset();
    fern_test::empty_home();
    commands_.answer_defaults("en_US");
    // The entry call registers the forms that the helpers below fetch from the simulation's
    // registry by key.
    ASSERT_EQ(ReaperPluginEntry(nullptr, static_cast<reaper_plugin_info_t*>(fern_sim_plugin_info())), 1);
  }
  void TearDown() override {
    // Disconnects through the vararg form, so a connection does not leak into the next test. This
    // also runs when nothing was connected.
    vararg("QV_Wwise_Disconnect")(nullptr, 0);
    ReaperPluginEntry(nullptr, nullptr);
    fern_sim_reset();
  }

  template <typename F>
  static F c_function(const std::string& name) {
    // Looks up the API_ key and casts the result to F; nothing checks that F matches the
    // registered function.
    return reinterpret_cast<F>(fern_sim_registered(("API_" + name).c_str()));
  }
  static Vararg vararg(const std::string& name) {
    // The vararg form takes an array of argument slots and their count.
    return reinterpret_cast<Vararg>(fern_sim_registered(("APIvararg_" + name).c_str()));
  }

  void* connect_vararg(int* timeout) {
    // Slots: the address text, the port as an integer slot, and a pointer to the timeout in
    // milliseconds, which may be null.
    void* args[] = {const_cast<char*>("127.0.0.1"), slot(server().port()), timeout};
    return vararg("QV_Wwise_Connect")(args, 3);
  }

  // A field of an object in the fake server's project, "<none>" when there is no such object.
  static std::string field_of(const char* id, std::string fern_test::FakeObject::*field) {
    std::string value;
    // Reads inside with_project, so the value comes from the server's current project state.
    server().with_project([&](fern_test::FakeProject& p) {
      const fern_test::FakeObject* o = p.find(id);
      // Reads whichever string member the pointer-to-member names.
      value = o != nullptr ? o->*field : "<none>";
    });
    return value;
  }
  static std::string name_of(const char* id) { return field_of(id, &fern_test::FakeObject::name); }
  static std::string parent_of(const char* id) { return field_of(id, &fern_test::FakeObject::parent); }

  fern_test::CommandStandIns commands_;
};

TEST_F(WwiseHostForms, TheFiveAreRegisteredWithTheirOperationAndWrapper) {
  struct Case {
    const char* name;
    void* operation;
    void* wrapper;
  } cases[] = {
      {"QV_Wwise_Connect", reinterpret_cast<void*>(&qv_api::Wwise::Wwise_Connect),
       reinterpret_cast<void*>(&__vararg_Wwise_Connect)},
      {"QV_Wwise_Disconnect", reinterpret_cast<void*>(&qv_api::Wwise::Wwise_Disconnect),
       reinterpret_cast<void*>(&__vararg_Wwise_Disconnect)},
      {"QV_Wwise_GetProjectName", reinterpret_cast<void*>(&qv_api::Wwise::Wwise_GetProjectName),
       reinterpret_cast<void*>(&__vararg_Wwise_GetProjectName)},
      {"QV_Wwise_SetName", reinterpret_cast<void*>(&qv_api::Wwise::Wwise_SetName),
       reinterpret_cast<void*>(&__vararg_Wwise_SetName)},
      {"QV_Wwise_MoveObject", reinterpret_cast<void*>(&qv_api::Wwise::Wwise_MoveObject),
       reinterpret_cast<void*>(&__vararg_Wwise_MoveObject)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The registered C function is the qv_api::Wwise operation itself, and the vararg form is its
    // __vararg_ wrapper.
    EXPECT_EQ(c_function<void*>(c.name), c.operation);
    EXPECT_EQ(reinterpret_cast<void*>(vararg(c.name)), c.wrapper);
  }
}

TEST_F(WwiseHostForms, ConnectNameAndDisconnectThroughTheCFunctions) {
  // The C forms return a status: 0 on success, 1 on failure.
  ASSERT_EQ(c_function<ConnectFn>("QV_Wwise_Connect")("127.0.0.1", server().port(), 0), 0);
  char name[32];
  std::memset(name, '#', sizeof name);
  EXPECT_EQ(c_function<ProjectNameFn>("QV_Wwise_GetProjectName")(name, sizeof name), 0);
  EXPECT_STREQ(name, "FernDemo");
  EXPECT_EQ(c_function<StatusFn>("QV_Wwise_Disconnect")(), 0);
  // Once disconnected, the name query fails with 1 and leaves code 36.
  EXPECT_EQ(c_function<ProjectNameFn>("QV_Wwise_GetProjectName")(name, sizeof name), 1);
  EXPECT_EQ(Bridge_IF::last_errorCode(), 36);
}

TEST_F(WwiseHostForms, VarargConnectAnswersTrueWhenConnected) {
  // The vararg connect answers a boolean, slot(1) when connected. This is the opposite sense to
  // the C form's status.
  EXPECT_EQ(connect_vararg(nullptr), slot(1));  // null timeout: the default wait
  int timeout = 2000;
  EXPECT_EQ(connect_vararg(&timeout), slot(1));
  EXPECT_EQ(Bridge_IF::last_errorCode(), 0);
  // A port slot with bits above 32 is cut to its low 32 bits.
  void* wide[] = {const_cast<char*>("127.0.0.1"), slot((7LL << 32) | server().port()), nullptr};
  // The bits 7 << 32 are dropped, leaving the server's port, so this connect still succeeds.
  EXPECT_EQ(vararg("QV_Wwise_Connect")(wide, 3), slot(1));
}

TEST_F(WwiseHostForms, VarargConnectAnswersFalseWhenNothingListens) {
  int timeout = 300;
  void* args[] = {const_cast<char*>("127.0.0.1"), slot(1), &timeout};  // nothing listens on port 1
  EXPECT_EQ(vararg("QV_Wwise_Connect")(args, 3), slot(0));
  EXPECT_EQ(Bridge_IF::last_errorCode(), 35);
  // The C form reports the same failed connection as status 1.
  EXPECT_EQ(c_function<ConnectFn>("QV_Wwise_Connect")("127.0.0.1", 1, 300), 1);
}

TEST_F(WwiseHostForms, VarargProjectNameAndDisconnectAnswerTheStatus) {
  ASSERT_EQ(connect_vararg(nullptr), slot(1));
  char name[32];
  std::memset(name, '#', sizeof name);
  // After the cut, size 5 holds four characters and a NUL, so "FernDemo" becomes "Fern" and byte 5
  // keeps its fill.
  void* args[] = {name, slot((1LL << 32) | 5)};  // size slot cut to 5
  EXPECT_EQ(vararg("QV_Wwise_GetProjectName")(args, 2), slot(0));
  EXPECT_STREQ(name, "Fern");
  EXPECT_EQ(name[5], '#');
  // Disconnect's vararg form answers a status, 0 here, rather than a boolean.
  EXPECT_EQ(vararg("QV_Wwise_Disconnect")(nullptr, 0), slot(0));
  std::memset(name, '#', sizeof name);
  void* again[] = {name, slot(sizeof name)};
  EXPECT_EQ(vararg("QV_Wwise_GetProjectName")(again, 2), slot(1));
  // A failed name query writes nothing, so even the first byte keeps its fill.
  EXPECT_EQ(name[0], '#');
  EXPECT_EQ(Bridge_IF::last_errorCode(), 36);
}

TEST_F(WwiseHostForms, RenameAndMoveThroughBothForms) {
  ASSERT_EQ(connect_vararg(nullptr), slot(1));
  void* rename[] = {const_cast<char*>(kGoodbye), const_cast<char*>("Farewell")};
  // SetName and MoveObject also answer a status through the vararg form: slot(0) means success.
  EXPECT_EQ(vararg("QV_Wwise_SetName")(rename, 2), slot(0));
  EXPECT_EQ(name_of(kGoodbye), "Farewell");
  EXPECT_EQ(c_function<TwoTextsFn>("QV_Wwise_SetName")(kGoodbye, "Goodbye"), 0);
  EXPECT_EQ(name_of(kGoodbye), "Goodbye");

  void* move[] = {const_cast<char*>(kGoodbye), const_cast<char*>(kSteps)};
  EXPECT_EQ(vararg("QV_Wwise_MoveObject")(move, 2), slot(0));
  EXPECT_EQ(parent_of(kGoodbye), kSteps);
  EXPECT_EQ(c_function<TwoTextsFn>("QV_Wwise_MoveObject")(kHello, kSteps), 0);
  EXPECT_EQ(parent_of(kHello), kSteps);
  // Each of the two moves, one per form, reaches the server as exactly one move request.
  EXPECT_EQ(server().requests_for("ak.wwise.core.object.move").size(), 2u);
}

TEST_F(WwiseHostForms, EditsWithoutConnectionFailWithCode36) {
  void* rename[] = {const_cast<char*>(kGoodbye), const_cast<char*>("Farewell")};
  // With no connect beforehand, both forms fail with 1 and code 36, and the server's object keeps
  // its name.
  EXPECT_EQ(vararg("QV_Wwise_SetName")(rename, 2), slot(1));
  EXPECT_EQ(Bridge_IF::last_errorCode(), 36);
  EXPECT_EQ(c_function<TwoTextsFn>("QV_Wwise_MoveObject")(kGoodbye, kSteps), 1);
  EXPECT_EQ(Bridge_IF::last_errorCode(), 36);
  EXPECT_EQ(name_of(kGoodbye), "Goodbye");
}

}  // namespace
