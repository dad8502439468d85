// State modifications read from work-unit files written under a temporary HOME, where the
// Windows-style paths the server reports lead; the states matched with the fixture project's.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include <sys/stat.h>

#include <xercesc/framework/MemBufInputSource.hpp>

#include "core/utility/xml_utility.h"
#include "testing/companion/companion_home.h"
#include "testing/waapi/fake_waapi_procedures.h"
#include "testing/waapi/fake_waql.h"
#include "testing/waapi/switch_state_project.h"
#include "tests/core/utility/crowded_names.h"
#include "tests/wwise/wwise_fixture.h"
#include "wwise/Wwise.h"

namespace {

namespace fs = std::filesystem;
using namespace fern_test::switch_state;
using namespace qv_api::Wwise;
using nlohmann::json;

// ---- work-unit files, shaped as Wwise writes them -----------------------------------------

std::string custom_id(int n) { return "{C5000000-0000-0000-0000-00000000000" + std::to_string(n) + "}"; }

std::string property(const std::string& name, const std::string& type, const std::string& value) {
  return "<Property Name=\"" + name + "\" Type=\"" + type + "\" Value=\"" + value + "\"/>\n";
}

// One state's changes: the state it refers to, then the custom state record with its values.
std::string custom_state(const std::string& stateName, const std::string& stateId, const std::string& customName, int n,
                         const std::string& properties) {
  return "<CustomState>\n<StateRef Name=\"" + stateName + "\" ID=\"" + stateId + "\"/>\n<CustomState Name=\"" +
         customName + "\" ID=\"" + custom_id(n) + "\" ShortID=\"50" + std::to_string(n) + "\">\n<PropertyList>\n" +
         properties + "</PropertyList>\n</CustomState>\n</CustomState>\n";
}

std::string state_info(const std::vector<std::pair<std::string, std::string>>& groups,
                       const std::string& customStates) {
  std::string out = "<StateInfo>\n<StateGroupList>\n";
  for (const auto& [name, id] : groups) {
    out += "<StateGroupInfo>\n<StateGroupRef Name=\"" + name + "\" ID=\"" + id + "\"/>\n</StateGroupInfo>\n";
  }
  out += "</StateGroupList>\n";
  if (!customStates.empty()) out += "<CustomStateList>\n" + customStates + "</CustomStateList>\n";
  return out + "</StateInfo>\n";
}

std::string children(const std::string& objects) { return "<ChildrenList>\n" + objects + "</ChildrenList>\n"; }

std::string object(const std::string& tag, const std::string& name, const std::string& id, const std::string& body) {
  return "<" + tag + " Name=\"" + name + "\" ID=\"" + id + "\" ShortID=\"1\">\n" + body + "</" + tag + ">\n";
}

std::string work_unit_file(const std::string& name, const std::string& id, const std::string& objects) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WwiseDocument Type=\"WorkUnit\" ID=\"" + id +
         "\" SchemaVersion=\"110\">\n<AudioObjects>\n<WorkUnit Name=\"" + name + "\" ID=\"" + id +
         "\" PersistMode=\"Standalone\">\n" + children(objects) + "</WorkUnit>\n</AudioObjects>\n</WwiseDocument>\n";
}

// The Actor-Mixer default work unit. As in Wwise's files, an object's PropertyList,
// ReferenceList and ChildrenList come before its StateInfo, so the objects below it, with
// their states, come first in the file.
const std::string& default_work_unit_xml() {
  static const std::string text = work_unit_file(
      "Default Work Unit", kDefaultWorkUnit,
      object("ActorMixer", "Voices", kVoices,
             "<PropertyList>\n<Property Name=\"Volume\" Type=\"Real64\">\n<ValueList>\n<Value>-2</Value>\n"
             "</ValueList>\n</Property>\n</PropertyList>\n"
             "<ReferenceList>\n<Reference Name=\"OutputBus\">\n<ObjectRef Name=\"Master Audio Bus\" "
             "ID=\"{B0000000-0000-0000-0000-000000000001}\" WorkUnitID=\"{B0000000-0000-0000-0000-0000000000B1}\"/>\n"
             "</Reference>\n</ReferenceList>\n" +
                 children(object(
                     "Sound", "Hello", kHello,
                     state_info({{"Weather", kWeather}}, custom_state("Rain", kRain, "", 1,
                                                                      property("Volume", "Real64", "-6") +
                                                                          property("MakeUpGain", "Real64", "2.5"))))) +
                 state_info(
                     {{"Health", kHealth}, {"Quiet", kQuiet}},
                     custom_state("High", kHigh, "", 2,
                                  property("Volume", "Real64", "-3") + property("Pitch", "int32", "200") +
                                      property("Lowpass", "int16", "10") + property("BypassEffect", "bool", "True")) +
                         custom_state("Low", kLow, "Quieter", 3, property("Volume", "Real64", "-6")) +
                         custom_state("Low", kLow, "", 4, property("Volume", "Real64", "-99")) +
                         custom_state("Sun", kSun, "", 5, property("Volume", "Real64", "-1")))) +
          object("SwitchContainer", "Footsteps", kFootsteps,
                 children(object("Sound", "Grass_Step", kGrassStep,
                                 state_info({{"Weather", kWeather}},
                                            custom_state("Sun", kSun, "", 6, property("Highpass", "int16", "20")))) +
                          object("Sound", "Stone_Step", kStoneStep,
                                 state_info({{"Health", kHealth}, {"Health", kHealth}}, "")))) +
          object("SwitchContainer", "Ambience", kAmbience,
                 children(object("Sound", "Rain_Loop", kRainLoop,
                                 state_info({{"Nowhere", "{F3000000-0000-0000-0000-0000000000FF}"}}, ""))) +
                     state_info({{"Weather", kWeather}},
                                custom_state("Rain", kRain, "", 7,
                                             property("Volume", "Real64", "-1") + property("Pitch", "int32", "abc")))));
  return text;
}

// A work unit stored in a folder of the hierarchy.
const std::string& hero_work_unit_xml() {
  static const std::string text = work_unit_file(
      "Hero", kHeroWorkUnit,
      object(
          "ActorMixer", "Hero_Voice", kHeroVoice,
          state_info({{"Mood", kMood}}, custom_state("None", kMoodNone, "", 8, property("Volume", "Real64", "-9")) +
                                            custom_state("Calm", kCalm, "", 9, property("Volume", "Real64", "-1.5")))));
  return text;
}

class StateFileTest : public fern_test::ConnectedWwiseTest {
 protected:
  void SetUp() override {
    ConnectedWwiseTest::SetUp();
    server().load_project(fern_test::switch_state_project());
    const char* home = std::getenv("HOME");
    savedHome_ = home != nullptr ? home : "";
    home_ = fern_test::empty_home();
    write("fern/Actor-Mixer Hierarchy/Default Work Unit.wwu", default_work_unit_xml());
    write("fern/Actor-Mixer Hierarchy/Characters/Hero.wwu", hero_work_unit_xml());
  }
  void TearDown() override {
    setenv("HOME", savedHome_.c_str(), 1);
    fs::remove_all(home_);
    ConnectedWwiseTest::TearDown();
  }

  // Writes a file below HOME and returns its path.
  std::string write(const std::string& relative, const std::string& content) {
    const fs::path path = fs::path(home_) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::string default_work_unit() const { return home_ + "/fern/Actor-Mixer Hierarchy/Default Work Unit.wwu"; }

  static json as_json(const std::shared_ptr<std::vector<qv_object::qv_WwiseStateGroup>>& groups) {
    json out = json::array();
    for (const auto& g : *groups) out.push_back(g.to_json());
    return out;
  }

  // Work units read for the Voices actor-mixer in place of its own: code 0 gives the result of
  // the plain read, any other code is thrown and stored.
  struct UnitCase {
    const char* name;
    std::string text;
    int code;
  };
  void expect_voices_read(const std::vector<UnitCase>& cases) {
    const json expected = as_json(Wwise_GetStateModification(kVoices, {}, {}));
    ASSERT_EQ(expected.size(), 2u);
    for (const auto& c : cases) {
      const std::string file = write("case.wwu", c.text);
      Bridge_IF::set_errorCode(99);
      json got;
      const int thrown =
          thrown_code([&] { got = as_json(Wwise_GetStateModificationFromFile(kVoices, file, {}, {})); });
      EXPECT_EQ(thrown, c.code == 0 ? -1 : c.code) << c.name;  // -1: nothing thrown
      EXPECT_EQ(stored_code(), c.code) << c.name;
      if (c.code == 0) {
        EXPECT_EQ(got, expected) << c.name;
      }
    }
  }

  std::string home_;
  std::string savedHome_;
};

// The JSON form of a state read from the file: its identifiers and the given properties.
json state(const char* id, const char* name, const std::string& customId, const char* customName, const char* shortId,
           json properties) {
  json s = {{"ID", {{"string", id}}},
            {"Name", {{"string", name}}},
            {"CustomStateID", {{"string", customId}}},
            {"CustomStateName", {{"string", customName}}},
            {"ShortID", {{"string", shortId}}}};
  for (auto& [key, value] : properties.items()) s[key] = value;
  return s;
}
json group(const char* id, const char* name, json states) {
  return {{"ID", {{"string", id}}}, {"Name", {{"string", name}}}, {"State", states.empty() ? json() : states}};
}
json real(double v) { return {{"double", v}}; }

const json kLowState = state(kLow, "Low", custom_id(3), "Quieter", "503", {{"Volume", real(-6)}});
const json kHighState = state(
    kHigh, "High", custom_id(2), "", "502",
    {{"Volume", real(-3)}, {"Pitch", {{"int", 200}}}, {"Lowpass", {{"int", 10}}}, {"BypassEffect", {{"bool", true}}}});

TEST_F(StateFileTest, ReadsTheObjectsOwnStatesInTheOrderOfTheProject) {
  Bridge_IF::set_errorCode(99);
  const auto groups = Wwise_GetStateModification(kVoices, {}, {});
  EXPECT_EQ(stored_code(), 0);
  // High comes first in the file but after Low in the project; the second Low, Sun (no group
  // of Voices) and the states of Hello below it are not Voices' own.
  EXPECT_EQ(as_json(groups), json::array({group(kHealth, "Health", json::array({kLowState, kHighState})),
                                          group(kQuiet, "Quiet", json::array())}));
  ASSERT_EQ(groups->size(), 2u);
  EXPECT_TRUE((*groups)[1].State->is_set);

  std::vector<std::string> queries;
  for (const auto& r : server().requests()) {
    EXPECT_EQ(r.uri, "ak.wwise.core.object.get");
    queries.push_back(r.args["waql"].get<std::string>() + " " + r.options["return"].dump());
  }
  const std::string ret = " [\"id\",\"name\",\"path\"]";
  EXPECT_EQ(queries, (std::vector<std::string>{
                         std::string("$ from object \"") + kVoices + "\" [\"workunit.filePath\"]",
                         std::string("$ from object \"") + kVoices + "\" [\"Path\"]",
                         "$ from type StateGroup where name = \"Health\"" + ret,
                         std::string("$ from type StateGroup where id =\"") + kHealth + "\" select children" + ret,
                         "$ from type StateGroup where name = \"Quiet\"" + ret,
                         std::string("$ from type StateGroup where id =\"") + kQuiet + "\" select children" + ret,
                     }));
}

TEST_F(StateFileTest, ObjectsGroupsAndPropertiesByCase) {
  const struct {
    const char* name;
    const char* item;
    std::vector<std::string> groups;
    std::vector<std::string> properties;
    json expected;
  } cases[] = {
      {"a child's own states",
       kHello,
       {},
       {},
       json::array({group(kWeather, "Weather",
                          json::array({state(kRain, "Rain", custom_id(1), "", "501",
                                             {{"Volume", real(-6)}, {"MakeUpGain", real(2.5)}})}))})},
      {"no state information of its own, though its child has some", kFootsteps, {}, {}, json::array()},
      {"the work unit itself", kDefaultWorkUnit, {}, {}, json::array()},
      {"a child of a switch container",
       kGrassStep,
       {},
       {},
       json::array({group(kWeather, "Weather",
                          json::array({state(kSun, "Sun", custom_id(6), "", "506", {{"Highpass", {{"int", 20}}}})}))})},
      {"a group named twice, no custom states",
       kStoneStep,
       {},
       {},
       json::array({group(kHealth, "Health", json::array()), group(kHealth, "Health", json::array())})},
      {"groups limited", kVoices, {"Quiet", "Weather"}, {}, json::array({group(kQuiet, "Quiet", json::array())})},
      {"properties limited",
       kVoices,
       {},
       {"Volume"},
       json::array({group(kHealth, "Health",
                          json::array({state(kLow, "Low", custom_id(3), "Quieter", "503", {{"Volume", real(-6)}}),
                                       state(kHigh, "High", custom_id(2), "", "502", {{"Volume", real(-3)}})})),
                    group(kQuiet, "Quiet", json::array())})},
      {"an unreadable property left out",
       kAmbience,
       {},
       {"Volume"},
       json::array({group(kWeather, "Weather",
                          json::array({state(kRain, "Rain", custom_id(7), "", "507", {{"Volume", real(-1)}})}))})},
      {"a work unit in a folder, None left out",
       kHeroVoice,
       {},
       {},
       json::array({group(kMood, "Mood",
                          json::array({state(kCalm, "Calm", custom_id(9), "", "509", {{"Volume", real(-1.5)}})}))})},
  };
  for (const auto& c : cases) {
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(as_json(Wwise_GetStateModification(c.item, c.groups, c.properties)), c.expected) << c.name;
    EXPECT_EQ(stored_code(), 0) << c.name;
  }
}

TEST_F(StateFileTest, ReadsTheFileGivenAndFindsNothingForObjectsItDoesNotHold) {
  const std::string copy = write("elsewhere/copy.wwu", default_work_unit_xml());
  EXPECT_EQ(as_json(Wwise_GetStateModificationFromFile(kHello, copy, {}, {})).size(), 1u);
  // Relative to the current directory.
  const fs::path cwd = fs::current_path();
  fs::current_path(home_);
  EXPECT_EQ(as_json(Wwise_GetStateModificationFromFile(kHello, "elsewhere/copy.wwu", {}, {})).size(), 1u);
  fs::current_path(cwd);
  // Neither the work unit nor the object is in this file: nothing, and no failure.
  for (const char* item : {kSharedSound, kHeroVoice}) {
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(as_json(Wwise_GetStateModificationFromFile(item, copy, {}, {})), json::array()) << item;
    EXPECT_EQ(stored_code(), 0);
  }
}

TEST_F(StateFileTest, FailuresHandOutNothing) {
  const std::string notXml = write("bad/cut.wwu", std::string(default_work_unit_xml()).substr(0, 2000));
  const std::string badBytes = write("bad/bytes.wwu",
                                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                     "<WwiseDocument Type=\"WorkUnit\" ID=\"\xff\xfe\"/>");
  const std::string otherType =
      write("bad/type.wwu", "<WwiseDocument Type=\"Project\"><AudioObjects/></WwiseDocument>");
  const std::string noAudioObjects =
      write("bad/none.wwu", "<WwiseDocument Type=\"WorkUnit\"><Events/></WwiseDocument>");
  const std::string pipe = home_ + "/fern/pipe.wwu";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The drive for the root: /Volumes/... is not there, whatever HOME holds.
  write("Volumes/Data/fern/Shared.wwu", default_work_unit_xml());
  const struct {
    const char* name;
    const char* item;
    std::string file;  // empty: found through the object's work unit
    int code;
  } cases[] = {
      {"a group the project does not have", kRainLoop, "", 48},
      {"a value that is no number", kAmbience, "", 1},
      {"a work unit under the file-system root", kSharedSound, "", 43},
      {"a work-unit path without a folder", kLooseSound, "", 43},
      {"an unknown object", fern_test::demo::kMissing, "", 38},
      {"no such file", kHello, home_ + "/fern/none.wwu", 43},
      {"a folder", kHello, home_ + "/fern", 1},
      {"a named pipe, never opened", kHello, pipe, 1},
      {"text that is not well-formed XML", kVoices, notXml, 1},
      {"bytes that are not UTF-8", kVoices, badBytes, 1},
      {"a document that is no work unit", kVoices, otherType, 49},
      {"a work unit without audio objects", kVoices, noAudioObjects, 49},
  };
  for (const auto& c : cases) {
    server().clear_log();
    std::shared_ptr<std::vector<qv_object::qv_WwiseStateGroup>> result;
    const int code = thrown_code([&] {
      result = c.file.empty() ? Wwise_GetStateModification(c.item, {}, {})
                              : Wwise_GetStateModificationFromFile(c.item, c.file, {}, {});
    });
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(stored_code(), c.code) << c.name;
    EXPECT_EQ(result, nullptr) << c.name;
  }
  // Nothing is asked of the server for a file that is not there.
  server().clear_log();
  thrown_code([&] { Wwise_GetStateModificationFromFile(kHello, home_ + "/fern/none.wwu", {}, {}); });
  EXPECT_EQ(server().request_count(), 0u);

  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_GetStateModificationFromFile(kHello, default_work_unit(), {}, {}); }), 36);
  EXPECT_EQ(thrown_code([&] { Wwise_GetStateModification(kHello, {}, {}); }), 36);
}

TEST_F(StateFileTest, GroupNamesFromTheFileCannotRewriteTheQuery) {
  const std::string file =
      write("fern/quote.wwu", std::string(default_work_unit_xml())
                                  .replace(std::string(default_work_unit_xml()).find("Name=\"Weather\""), 14,
                                           "Name=\"Weather&quot; or name = &quot;Health\""));
  server().clear_log();
  EXPECT_EQ(thrown_code([&] { Wwise_GetStateModificationFromFile(kHello, file, {}, {}); }), 37);
  for (const auto& r : server().requests())
    EXPECT_EQ(r.args["waql"].get<std::string>().find("Health"), std::string::npos);
}

TEST_F(StateFileTest, ValuesThatAreNotTextFailWith1BeforeAnyFileIsRead) {
  const struct {
    const char* name;
    const char* key;  // the one property the server answers, with a number
    std::function<void()> call;
  } cases[] = {
      {"a work-unit path", "workunit.filePath", [] { Wwise_GetStateModification(kHello, {}, {}); }},
      {"an object path", "Path", [this] { Wwise_GetStateModificationFromFile(kVoices, default_work_unit(), {}, {}); }},
  };
  for (const auto& c : cases) {
    server().answer_with("ak.wwise.core.object.get", json{{"return", json::array({json{{c.key, 7}}})}});
    server().clear_log();
    EXPECT_EQ(thrown_code(c.call), 1) << c.name;
    EXPECT_EQ(stored_code(), 1) << c.name;
    EXPECT_EQ(server().request_count(), 1u) << c.name;
  }
}

TEST_F(StateFileTest, AGroupTheLookupGivesNoIdentifierIsLeftOut) {
  // The project as it stands, except that the group Quiet is found without an identifier.
  server().add_procedure("ak.wwise.core.object.get",
                         [](fern_test::WaapiContext& c, const json& args, const json& options) {
                           const std::string waql = args.value("waql", "");
                           json entries = json::array();
                           for (const auto* o : fern_test::run_waql(c.project, waql, c.version_year)) {
                             entries.push_back(fern_test::return_entry(c, *o, options));
                           }
                           if (waql == "$ from type StateGroup where name = \"Quiet\"") {
                             for (json& e : entries) e["id"] = "";
                           }
                           return std::optional<json>(json{{"return", entries}});
                         });
  Bridge_IF::set_errorCode(99);
  const auto groups = Wwise_GetStateModification(kVoices, {}, {});
  EXPECT_EQ(stored_code(), 0);
  EXPECT_EQ(as_json(groups), json::array({group(kHealth, "Health", json::array({kLowState, kHighState}))}));
}

// A work unit under the file-system root ("Z:\Volumes\...") is read there, without HOME. The
// file lives in a folder of its own below /Volumes, made for the test and removed with it, as
// is /Volumes itself when the test had to make it.
TEST_F(StateFileTest, AWorkUnitUnderVolumesIsReadFromTheRoot) {
  const fs::path volumes = "/Volumes";
  bool madeVolumes = false;
  std::string folder;
  for (int attempt = 0; attempt < 3 && folder.empty(); ++attempt) {
    std::error_code ec;
    if (fs::create_directory(volumes, ec)) madeVolumes = true;
    std::string pattern = (volumes / "fern_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
  }
  if (folder.empty()) GTEST_SKIP() << "cannot make a folder below /Volumes here";
  struct Cleanup {
    std::string folder;
    bool madeVolumes;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(folder, ec);
      if (madeVolumes) fs::remove("/Volumes", ec);  // only when nothing else is in it
    }
  } cleanup{folder, madeVolumes};

  const char* const kShared = "{A1000000-0000-0000-0000-000000000014}";
  fs::create_directories(folder + "/fern");
  std::ofstream(folder + "/fern/Shared.wwu", std::ios::binary)
      << work_unit_file("Shared", kShared,
                        object("Sound", "Shared_Sound", kSharedSound,
                               state_info({{"Weather", kWeather}},
                                          custom_state("Rain", kRain, "", 1, property("Volume", "Real64", "-4")))));
  const std::string reported = "Z:\\Volumes\\" + fs::path(folder).filename().string() + "\\fern\\Shared.wwu";
  server().with_project([&](fern_test::FakeProject& p) { p.find(kShared)->filePath = reported; });

  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(as_json(Wwise_GetStateModification(kSharedSound, {}, {})),
            json::array({group(kWeather, "Weather",
                               json::array({state(kRain, "Rain", custom_id(1), "", "501", {{"Volume", real(-4)}})}))}));
  EXPECT_EQ(stored_code(), 0);
}

// Texts no work unit could be, each of which once took seconds (or gigabytes) to read.
TEST_F(StateFileTest, HostileFilesFailWith1AtOnce) {
  const std::string unit = default_work_unit_xml();
  std::string bomb = "<!DOCTYPE WwiseDocument [\n<!ENTITY e0 \"0123456789ab\">\n";
  for (int level = 1; level <= 7; ++level) {
    bomb += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) bomb += "&e" + std::to_string(level - 1) + ";";
    bomb += "\">\n";
  }
  bomb += "]>\n";
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  std::string wide;
  for (int i = 0; i < 50000; ++i) wide += " a" + std::to_string(i) + "=\"\"";
  // The work unit with `inserted` put after the first `mark`.
  const auto after = [](std::string text, const std::string& mark, const std::string& inserted) {
    return text.insert(text.find(mark) + mark.size(), inserted);
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a DOCTYPE with entities seven levels deep", after(after(unit, "?>\n", bomb), "<AudioObjects>", "&e7;")},
      {"elements nested 100,000 deep", after(unit, "ShortID=\"1\">\n", deep)},
      {"an element with 50,000 attributes", after(unit, "<ActorMixer Name=\"Voices\"", wide)},
  };
  for (const auto& c : cases) {
    const std::string file = write("hostile.wwu", c.text);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(thrown_code([&] { Wwise_GetStateModificationFromFile(kVoices, file, {}, {}); }), 1) << c.name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0) << c.name;
    EXPECT_EQ(stored_code(), 1) << c.name;
  }
}

// The distinct element names and attribute names of a document written as the fixtures are.
std::pair<std::set<std::string>, std::set<std::string>> distinct_names(const std::string& text) {
  const std::string body = text.substr(text.find("?>") + 2);  // the declaration holds no attributes
  std::set<std::string> elements, attributes;
  const std::regex element("<([A-Za-z_][A-Za-z0-9_.-]*)"), attribute("\\s([A-Za-z_][A-Za-z0-9_.-]*)=\"");
  for (std::sregex_iterator m(body.begin(), body.end(), element), end; m != end; ++m) elements.insert((*m)[1]);
  for (std::sregex_iterator m(body.begin(), body.end(), attribute), end; m != end; ++m) attributes.insert((*m)[1]);
  return {elements, attributes};
}

// The work unit with `inserted` put at the start of the Voices actor-mixer's content.
std::string inside_voices(std::string unit, const std::string& inserted) {
  const std::string mark = "ShortID=\"1\">\n";
  return unit.insert(unit.find(mark) + mark.size(), inserted);
}

// Names a work unit never uses, put inside the Voices actor-mixer: up to the bounds the file
// reads as it did, one name beyond either bound and it fails with 1.
TEST_F(StateFileTest, AWorkUnitOfMoreDistinctNamesThanTheBoundsFailsWith1) {
  const std::string unit = default_work_unit_xml();
  const auto [elements, attributes] = distinct_names(unit);
  ASSERT_GT(elements.size(), 10u);
  ASSERT_GT(attributes.size(), 5u);
  // `newElements` more element names, then `newAttributes` more attribute names on one of them.
  const auto with_names = [&](size_t newElements, size_t newAttributes) {
    std::string inserted;
    for (size_t i = 0; i < newElements; ++i) inserted += "<Extra" + std::to_string(i) + "/>";
    for (size_t i = 0; i < newAttributes; i += 100) {
      inserted += "<Extra0";
      for (size_t j = i; j < std::min(newAttributes, i + 100); ++j) inserted += " extra" + std::to_string(j) + "=\"\"";
      inserted += "/>";
    }
    return inside_voices(unit, inserted);
  };
  const size_t elementRoom = qv_utility::xml::max_element_names - elements.size();
  const size_t attributeRoom = qv_utility::xml::max_attribute_names - attributes.size();
  expect_voices_read({
      {"at both bounds", with_names(elementRoom, attributeRoom), 0},
      {"one element name more", with_names(elementRoom + 1, 0), 1},
      {"one attribute name more", with_names(1, attributeRoom + 1), 1},
  });
}

// Names chosen to share one slot of the DOM's name table, put inside the Voices actor-mixer:
// with the work unit's own names in that slot, up to the per-slot bound the file reads as it
// did; one name more fails with 1, whether the names are element or attribute names. (Names
// spread as the hash puts them read up to the distinct-name bounds: see the test above.)
TEST_F(StateFileTest, AWorkUnitWhoseNamesCrowdOneSlotOfTheNameTableFailsWith1) {
  const std::string unit = default_work_unit_xml();
  const auto [elements, attributes] = distinct_names(unit);
  std::set<std::string> own(elements.begin(), elements.end());
  own.insert(attributes.begin(), attributes.end());
  const size_t slot = fern_test::dom_name_slot("ActorMixer");
  size_t taken = 0;
  for (const auto& name : own) taken += fern_test::dom_name_slot(name) == slot ? 1 : 0;
  ASSERT_GE(taken, 1u);
  const size_t room = qv_utility::xml::max_names_per_slot - taken;
  const auto crowd = fern_test::names_in_slot(slot, room + 1, "Extra");
  // The first `count` crowding names as empty elements, or as attributes of one element named
  // like the first of them (a name used for both counts once).
  const auto as_elements = [&](size_t count) {
    std::string inserted;
    for (size_t i = 0; i < count; ++i) inserted += "<" + crowd[i] + "/>";
    return inside_voices(unit, inserted);
  };
  const auto as_attributes = [&](size_t count) {
    std::string inserted = "<" + crowd[0];
    for (size_t i = 0; i < count; ++i) inserted += " " + crowd[i] + "=\"\"";
    return inside_voices(unit, inserted + "/>");
  };
  expect_voices_read({
      {"element names filling the slot", as_elements(room), 0},
      {"attribute names filling the slot", as_attributes(room), 0},
      {"one element name more", as_elements(room + 1), 1},
      {"one attribute name more", as_attributes(room + 1), 1},
  });
}

// Values are not names: a plain work unit of 100,000 properties, every name and value
// different, reads as before.
TEST_F(StateFileTest, AWorkUnitOfManyDifferentValuesReads) {
  std::string properties;
  for (int i = 0; i < 100000; ++i) properties += property("P" + std::to_string(i), "Real64", std::to_string(i));
  std::string text = default_work_unit_xml();
  const std::string mark = "<PropertyList>\n";
  const std::string file = write("values.wwu", text.insert(text.find(mark) + mark.size(), properties));
  const json expected = as_json(Wwise_GetStateModification(kVoices, {}, {}));
  Bridge_IF::set_errorCode(99);
  EXPECT_EQ(as_json(Wwise_GetStateModificationFromFile(kVoices, file, {}, {})), expected);
  EXPECT_EQ(stored_code(), 0);
}

// ---- writing state properties -----------------------------------------------------------

TEST(StatePropertyWriter, AppendsOnePropertyPerSetCellInDeclarationOrder) {
  const std::string text = "<CustomState><Other/><Nested><PropertyList/></Nested></CustomState>";
  auto holder = qv_utility::xml::init_xml();
  ASSERT_TRUE(holder);
  holder->parser->parse(xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "mem"));
  xercesc::DOMDocument* document = holder->parser->getDocument();
  xercesc::DOMElement* owner = document->getDocumentElement();
  xercesc::DOMElement* other = qv_utility::xml::get_element(owner, "Other");

  qv_object::qv_WwiseState s;
  s.ID->set("{id}");  // identifiers are not properties
  s.Volume->set(-3.5);
  s.Pitch->set(-12);
  s.Highpass->set(5);
  s.BypassEffect->set(false);
  s.MakeUpGain->set(1e6);
  SetStatePropertyList(document, owner, other, s);
  s.Volume->set(2);
  SetStatePropertyList(document, owner, other, s);  // appended again, nothing replaced

  using qv_utility::xml::get_attribute;
  // Elements made by the document have no local name: look them up by node name.
  const auto list =
      qv_utility::xml::get_children_by_attr(qv_utility::xml::get_element(owner, "PropertyList"), "", "", "Property");
  std::vector<std::string> written;
  for (auto* p : list) {
    written.push_back(get_attribute(p, "Name") + " " + get_attribute(p, "Type") + " " + get_attribute(p, "Value"));
  }
  const std::vector<std::string> once = {"BypassEffect bool False", "Highpass int16 5",
                                         "MakeUpGain Real64 1000000.000000", "Pitch int32 -12",
                                         "Volume Real64 -3.500000"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  twice.back() = "Volume Real64 2.000000";
  EXPECT_EQ(written, twice);
  // The existing list deep below the owner was used; the other element got each name once.
  EXPECT_EQ(qv_utility::xml::get_children(owner, "PropertyList").size(), 0u);
  std::vector<std::string> names;
  for (auto* p : qv_utility::xml::get_children(other, "")) names.push_back(get_attribute(p, "Name"));
  EXPECT_EQ(names, (std::vector<std::string>{"BypassEffect", "Highpass", "MakeUpGain", "Pitch", "Volume"}));
}

}  // namespace
