/*
 * Tests the extension's entry point against the host simulation. A load call, made with the host's
 * info record, binds host functions by name, picks the message language from the locale, opens the
 * error bridge and makes three registrations per catalogue row. A call with a null record
 * withdraws those registrations. A snapshot taken during static initialisation checks the state
 * before any load. The ExtensionEntry fixture resets the simulation and installs the companion
 * home before each test, and unloads in TearDown so that no registration outlives a test. Other
 * tests check get_version's bounded copy and how api_define packs its four texts into a 1024-byte
 * definition buffer.
 */
#include "frontends/reaper_KORVANE_FERN.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testing/commands/command_stand_ins.h"
#include "testing/companion/companion_home.h"
#include "core/errors/Bridge_IF.h"
#include "core/utility/messages.h"
#include "frontends/api_catalogue.h"
#include "host/host_api.h"
#include "testing/host/host_sim.h"

namespace {

// What the library looked like before anything in this process loaded it: taken while the
// test program's static objects are built, before any test runs.
struct StateBeforeLoad {
  bool is_loaded;
  bool plugin_register_null;
  bool record_null;
  bool message_list_null;
  // Number of host_api bindings whose target pointer was already non-null; 0 means nothing was
  // bound.
  int bound;
  // Size of api_define_list after a LoadApi/UnloadApi pair that ran before any entry call.
  size_t list_after_load_unload;
  int entry_unload_result;
  // Host calls made during the whole snapshot: registrations the simulation saw plus direct
  // plugin_register calls.
  int host_calls;
};

// The flags are read first and only then are LoadApi, UnloadApi and an unload entry call
// exercised, so the reads see state that no call has touched. fern_sim_reset clears the counters,
// so host_calls counts only this snapshot's calls.
StateBeforeLoad snapshot_before_load() {
  fern_sim_reset();
  StateBeforeLoad s{};
  s.is_loaded = IsLoaded();
  s.plugin_register_null = p_plugin_register == nullptr;
  s.record_null = reaper_plugin == nullptr;
  s.message_list_null = qv_app::message_list == nullptr;
  // Each binding holds the address of a global function pointer, so dereferencing it shows whether
  // that function is bound.
  for (int i = 0; i < host_api::binding_count; ++i) s.bound += *host_api::bindings[i].pointer != nullptr ? 1 : 0;
  LoadApi();
  UnloadApi();
  s.list_after_load_unload = api_define_list.size();
  // A null record is the unload form of the entry call.
  s.entry_unload_result = ReaperPluginEntry(nullptr, nullptr);
  s.host_calls = fern_sim_register_count() + fern_sim_call_count("plugin_register");
  return s;
}

// Initialised at namespace scope, so it is built before any test body runs and cannot see a load
// made by a test.
const StateBeforeLoad before_load = snapshot_before_load();

// The info record the simulation provides; passing it as the second argument makes the entry call
// a load.
reaper_plugin_info_t* sim_record() { return static_cast<reaper_plugin_info_t*>(fern_sim_plugin_info()); }

// A fresh simulated host, the companion installed, "defaults" answering a locale; the
// library is unloaded again after each test so that no records outlive it.
class ExtensionEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    fern_sim_reset();
    fern_test::install_companion_home();
    // Makes the locale query answer en_US, so loads pick the English messages unless a test
    // answers otherwise.
    commands_.answer_defaults("en_US");
  }
  void TearDown() override {
    // An unload with a null record withdraws this test's registrations before the simulation
    // forgets them.
    ReaperPluginEntry(nullptr, nullptr);
    fern_sim_reset();
  }
  fern_test::CommandStandIns commands_;
};

TEST(ExtensionEntryBeforeLoad, NothingIsBoundAndRegistrationDoesNothing) {
  EXPECT_FALSE(before_load.is_loaded);
  EXPECT_TRUE(before_load.plugin_register_null);
  EXPECT_TRUE(before_load.record_null);
  EXPECT_TRUE(before_load.message_list_null);
  EXPECT_EQ(before_load.bound, 0);
  // LoadApi and UnloadApi before the host's load call do not even build the list.
  EXPECT_EQ(before_load.list_after_load_unload, 0u);
  // An unload without a load returns 0 and asks nothing of the host.
  EXPECT_EQ(before_load.entry_unload_result, 0);
  // This count also covers the LoadApi/UnloadApi pair, so neither of them called the host before
  // the library was loaded.
  EXPECT_EQ(before_load.host_calls, 0);
}

TEST_F(ExtensionEntry, LoadBindsEveryHostFunctionByNameAndKeepsTheRecord) {
  // A load returns 1 and an unload returns 0, as the later tests check.
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  EXPECT_TRUE(IsLoaded());
  EXPECT_EQ(reaper_plugin, sim_record());
  EXPECT_EQ(reinterpret_cast<void*>(p_plugin_register), fern_sim_get_func("plugin_register"));
  // Each of the 57 bindings must equal the function that the simulation exports under the
  // binding's own name.
  EXPECT_EQ(host_api::binding_count, 57);
  for (int i = 0; i < host_api::binding_count; ++i) {
    SCOPED_TRACE(host_api::bindings[i].name);
    EXPECT_EQ(*host_api::bindings[i].pointer, fern_sim_get_func(host_api::bindings[i].name));
  }
  // Each catalogue row gives three registrations, under the API_, APIdef_ and APIvararg_ keys, in
  // the order checked at the end of this file.
  EXPECT_EQ(fern_sim_register_count(), 3 * api_catalogue::row_count);
}

TEST_F(ExtensionEntry, HostWithoutSomeFunctionsStillLoadsAndLeavesThemNull) {
  // Hiding makes the simulation's lookup return null for that name; 1 hides it and 0 shows it
  // again.
  fern_sim_hide("GetTakeName", 1);
  fern_sim_hide("ValidatePtr", 1);
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  EXPECT_EQ(GetTakeName, nullptr);
  EXPECT_EQ(ValidatePtr, nullptr);
  // Bindings that were not hidden are still set, so a missing host function nulls only its own
  // pointer.
  EXPECT_NE(GetActiveTake, nullptr);
  EXPECT_EQ(fern_sim_register_count(), 3 * api_catalogue::row_count);
}

TEST_F(ExtensionEntry, HostWithoutPluginRegisterLoadsButRegistersNothing) {
  // Without plugin_register the load still reports 1, but no list is built and nothing is
  // registered; the unload that follows makes no host call either.
  fern_sim_hide("plugin_register", 1);
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  EXPECT_EQ(p_plugin_register, nullptr);
  EXPECT_TRUE(api_define_list.empty());
  EXPECT_EQ(fern_sim_register_count(), 0);
  EXPECT_EQ(ReaperPluginEntry(nullptr, nullptr), 0);
  EXPECT_EQ(fern_sim_register_count(), 0);
}

TEST_F(ExtensionEntry, MessageLanguageFollowsTheExactSystemLocale) {
  struct Case {
    const char* locale;
    bool japanese;
  } cases[] = {{"ja_JP", true}, {"en_US", false}, {"ja_JP@calendar=japanese", false}, {"ja", false}, {"en_JP", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    commands_.answer_defaults(c.locale);
    ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
    ASSERT_NE(qv_app::message_list, nullptr);
    EXPECT_EQ(dynamic_cast<qv_app::message_jp*>(qv_app::message_list.get()) != nullptr, c.japanese);
    EXPECT_EQ(dynamic_cast<qv_app::message_en*>(qv_app::message_list.get()) != nullptr, !c.japanese);
    // Unloads between cases, so each load in the loop starts with nothing registered.
    ReaperPluginEntry(nullptr, nullptr);
  }
}

TEST_F(ExtensionEntry, LoadOpensTheErrorBridge) {
  // The hooks are nulled first, so the non-null check after the load proves that the load itself
  // set them.
  Bridge_IF::_set_errorCode = nullptr;
  Bridge_IF::_reset_errorCode = nullptr;
  Bridge_IF::_get_errorCode = nullptr;
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  ASSERT_NE(Bridge_IF::_get_errorCode, nullptr);
  // Setting 38 and then resetting to 0 shows that set, get and reset all go through the hooks the
  // load installed.
  Bridge_IF::set_errorCode(38);
  EXPECT_EQ(Bridge_IF::get_errorCode(), 38);
  Bridge_IF::reset_errorCode();
  EXPECT_EQ(Bridge_IF::get_errorCode(), 0);
}

TEST_F(ExtensionEntry, UnloadWithdrawsEveryRegistrationInCatalogueOrderAndKeepsTheBindings) {
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  // Copies the pointers, because the unload empties api_define_list.
  const std::vector<api_define*> records = api_define_list;
  ASSERT_EQ(records.size(), static_cast<size_t>(api_catalogue::row_count));
  void* const bound_take_name = reinterpret_cast<void*>(GetTakeName);
  // Clears the simulation's call records, so the counts and keys below cover only the unload.
  fern_sim_clear_records();

  EXPECT_EQ(ReaperPluginEntry(nullptr, nullptr), 0);
  ASSERT_EQ(fern_sim_register_count(), 3 * api_catalogue::row_count);
  for (int i = 0; i < api_catalogue::row_count; ++i) {
    const std::string name = api_catalogue::rows[i].name;
    SCOPED_TRACE(name);
    // Withdrawal keys are the registration keys with a leading minus, three per row in catalogue
    // order. The APIdef_ withdrawal passes a null value.
    EXPECT_EQ(fern_sim_register_key(3 * i), "-API_" + name);
    EXPECT_EQ(fern_sim_register_key(3 * i + 1), "-APIdef_" + name);
    EXPECT_EQ(fern_sim_register_value(3 * i + 1), nullptr);
    EXPECT_EQ(fern_sim_register_key(3 * i + 2), "-APIvararg_" + name);
  }
  // A registry size of 0 means that every entry added at load was removed.
  EXPECT_EQ(fern_sim_registry_size(), 0);
  // The unload clears only reaper_plugin. IsLoaded, plugin_register, the bindings and the message
  // list all stay as they were.
  EXPECT_TRUE(IsLoaded());
  EXPECT_EQ(reaper_plugin, nullptr);
  EXPECT_NE(p_plugin_register, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetTakeName), bound_take_name);
  EXPECT_NE(qv_app::message_list, nullptr);
  // The deleted records are gone from the list, so a second unload cannot reach them.
  EXPECT_TRUE(api_define_list.empty());
  fern_sim_clear_records();
  // With the list empty, a second entry unload and a direct UnloadApi make no host call.
  EXPECT_EQ(ReaperPluginEntry(nullptr, nullptr), 0);
  UnloadApi();
  EXPECT_EQ(fern_sim_register_count(), 0);
}

TEST_F(ExtensionEntry, SecondLoadRepeatsEveryStepWithFreshRecords) {
  // A load with no unload before it runs every step again. The locale is read again, six
  // registrations are made in all, and each record is a new object.
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  const std::vector<api_define*> first = api_define_list;
  commands_.answer_defaults("ja_JP");
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  EXPECT_NE(dynamic_cast<qv_app::message_jp*>(qv_app::message_list.get()), nullptr);
  EXPECT_EQ(fern_sim_register_count(), 6 * api_catalogue::row_count);
  ASSERT_EQ(api_define_list.size(), first.size());
  // Each row has a different address, which shows that the records were allocated again rather
  // than reused.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(api_define_list[i], first[i]);
  // The host now holds the second set; the first set stays allocated because a host may
  // still read its texts. The test frees it once it is done.
  for (api_define* d : first) delete d;
}

TEST(Version, CopiesTheVersionTextWithinTheGivenSize) {
  EXPECT_STREQ(qv_app_def::VERSION, "1.2.0");
  struct Case {
    int size;
    const char* expected;  // null: the buffer stays untouched
  } cases[] = {{6, "1.2.0"}, {16, "1.2.0"}, {3, "1."}, {1, ""}, {0, nullptr}, {-5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    get_version(buffer, c.size);
    if (c.expected == nullptr) {
      EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
    } else {
      EXPECT_STREQ(buffer, c.expected);
      // The byte after the NUL still holds the fill, so the copy stops at its terminator.
      EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#');  // nothing written beyond the NUL
    }
  }
}

// ---- records ---------------------------------------------------------------------------

api_define make_record(const char* ret, const char* types, const char* names, const char* help) {
  // Builds a record with null function pointers and fixed QV_X keys. The return type comes from a
  // lambda, so only the four texts differ between tests.
  return api_define(nullptr, nullptr, [ret] { return std::string(ret); }, types, names, help, "API_QV_X", "APIdef_QV_X",
                    "APIvararg_QV_X", "-API_QV_X", "-APIdef_QV_X", "-APIvararg_QV_X");
}

TEST(PublishedRecord, DefinitionIsTheFourTextsEachEndedByNulThenZeros) {
  api_define d = make_record("bool", "const char*,int,int*", "address,port,timeoutMsInOptional", "Connect to wwise project");
  // Before set_str runs, defstring is 1024 zero bytes.
  ASSERT_EQ(d.defstring.size(), 1024u);
  EXPECT_EQ(d.defstring, std::vector<char>(1024, '\0'));
  d.set_str();
  // The 83 bytes compared are the four texts and the three NULs between them (4 + 20 + 32 + 24 +
  // 3). The last text's NUL is at index 83, and the zero loop below covers it.
  const std::string expected("bool\0const char*,int,int*\0address,port,timeoutMsInOptional\0Connect to wwise project\0", 83);
  EXPECT_EQ(std::string(d.defstring.data(), expected.size()), expected);
  for (size_t i = expected.size(); i < d.defstring.size(); ++i) ASSERT_EQ(d.defstring[i], '\0') << i;
}

TEST(PublishedRecord, RewritingClearsTheEarlierText) {
  api_define d = make_record("WwiseObjectArray*", "const char*,const char*,bool", "parentID,name,isPartialMatch", "long help");
  d.set_str();
  // Two texts are cleared and help is shortened, then the record is written again; no byte of the
  // longer first definition may remain.
  d.param_types.clear();
  d.param_names.clear();
  d.help = "h";
  d.set_str();
  // 22 bytes: the 17-character type and its NUL, two empty texts as bare NULs, then h and its NUL.
  EXPECT_EQ(std::string(d.defstring.data(), 22), std::string("WwiseObjectArray*\0\0\0h\0", 22));
  for (size_t i = 22; i < d.defstring.size(); ++i) ASSERT_EQ(d.defstring[i], '\0') << i;
}

TEST(PublishedRecord, TextsTooLongForTheBufferAreCutAndNeverWrittenPastIt) {
  const std::string long_help(3000, 'h');
  api_define d = make_record("void", "int", "n", long_help.c_str());
  d.set_str();
  ASSERT_EQ(d.defstring.size(), 1024u);
  // "void\0int\0n\0" takes 11 bytes. Help fills the rest, 1024 - 11 - 1 = 1012 characters, and the
  // last byte stays a NUL.
  EXPECT_EQ(std::string(d.defstring.data(), 11), std::string("void\0int\0n\0", 11));
  EXPECT_EQ(std::string(d.defstring.data() + 11), std::string(1024 - 11 - 1, 'h'));
  EXPECT_EQ(d.defstring.back(), '\0');

  const std::string long_type(5000, 't');
  api_define e = make_record(long_type.c_str(), "int", "n", "help");
  e.set_str();
  // A return type longer than the buffer takes 1023 bytes plus the final NUL, leaving no room for
  // the later texts.
  EXPECT_EQ(std::string(e.defstring.data()), std::string(1023, 't'));
  EXPECT_EQ(e.defstring.back(), '\0');
}

TEST(PublishedRecord, PlaceholderFormReturnsNullWhateverItIsGiven) {
  int dummy = 5;
  void* args[] = {&dummy, nullptr};
  // The arguments are not read: even an invalid pointer with a negative count gives null.
  EXPECT_EQ(__verarg_empty(nullptr, 0), nullptr);
  EXPECT_EQ(__verarg_empty(args, 2), nullptr);
  EXPECT_EQ(__verarg_empty(reinterpret_cast<void*>(0x1234), -7), nullptr);
}

TEST_F(ExtensionEntry, LoadApiRegistersEachRecordsFormsAndDefinitionInOrder) {
  ASSERT_EQ(ReaperPluginEntry(nullptr, sim_record()), 1);
  ASSERT_EQ(api_define_list.size(), static_cast<size_t>(api_catalogue::row_count));
  for (size_t i = 0; i < api_define_list.size(); ++i) {
    const api_define* d = api_define_list[i];
    SCOPED_TRACE(d->key_api);
    // For each record, in order: API_ with func, APIdef_ with defstring's own data pointer, and
    // APIvararg_ with func_vararg. These are the host calls at indices 3i, 3i+1 and 3i+2.
    EXPECT_EQ(fern_sim_register_key(static_cast<int>(3 * i)), d->key_api);
    EXPECT_EQ(fern_sim_register_value(static_cast<int>(3 * i)), d->func);
    EXPECT_EQ(fern_sim_register_key(static_cast<int>(3 * i + 1)), d->key_apidef);
    // The registered value is the buffer's address itself, so the record must stay alive for as
    // long as it is registered.
    EXPECT_EQ(fern_sim_register_value(static_cast<int>(3 * i + 1)), static_cast<const void*>(d->defstring.data()));
    EXPECT_EQ(fern_sim_register_key(static_cast<int>(3 * i + 2)), d->key_apivararg);
    EXPECT_EQ(fern_sim_register_value(static_cast<int>(3 * i + 2)), d->func_vararg);
  }
}

}  // namespace
