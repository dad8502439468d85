// State modifications read from work-unit files written under a temporary HOME, where the
// Windows-style paths the server reports lead; the states matched with the fixture project's.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <xercesc/framework/MemBufInputSource.hpp>

#include "core/utility/xml_utility.h"
#include "testing/companion/companion_home.h"
#include "testing/waapi/switch_state_project.h"
#include "tests/wwise/wwise_fixture.h"
#include "wwise/Wwise.h"

namespace {

namespace fs = std::filesystem;
using namespace fern_test::switch_state;
using namespace qv_api::Wwise;
using nlohmann::json;

// The Actor-Mixer work unit as Wwise writes it: each object's own PropertyList, ReferenceList
// and ChildrenList come before its StateInfo, so the objects below it (and their states) come
// first in the file.
const char* const kDefaultWorkUnitXml = R"XML(<?xml version="1.0" encoding="utf-8"?>
<WwiseDocument Type="WorkUnit" ID="{A1000000-0000-0000-0000-000000000011}" SchemaVersion="110">
	<AudioObjects>
		<WorkUnit Name="Default Work Unit" ID="{A1000000-0000-0000-0000-000000000011}" PersistMode="Standalone">
			<ChildrenList>
				<ActorMixer Name="Voices" ID="{F1000000-0000-0000-0000-000000000001}" ShortID="101">
					<PropertyList>
						<Property Name="Volume" Type="Real64">
							<ValueList>
								<Value>-2</Value>
							</ValueList>
						</Property>
					</PropertyList>
					<ReferenceList>
						<Reference Name="OutputBus">
							<ObjectRef Name="Master Audio Bus" ID="{B0000000-0000-0000-0000-000000000001}" WorkUnitID="{A1000000-0000-0000-0000-0000000000B1}"/>
						</Reference>
					</ReferenceList>
					<ChildrenList>
						<Sound Name="Hello" ID="{F1000000-0000-0000-0000-000000000002}" ShortID="102">
							<StateInfo>
								<StateGroupList>
									<StateGroupInfo>
										<StateGroupRef Name="Weather" ID="{F3000000-0000-0000-0000-00000000000A}"/>
									</StateGroupInfo>
								</StateGroupList>
								<CustomStateList>
									<CustomState>
										<StateRef Name="Rain" ID="{F3000000-0000-0000-0000-00000000000C}"/>
										<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000001}" ShortID="501">
											<PropertyList>
												<Property Name="Volume" Type="Real64" Value="-6"/>
												<Property Name="MakeUpGain" Type="Real64" Value="2.5"/>
											</PropertyList>
										</CustomState>
									</CustomState>
								</CustomStateList>
							</StateInfo>
						</Sound>
					</ChildrenList>
					<StateInfo>
						<StateGroupList>
							<StateGroupInfo>
								<StateGroupRef Name="Health" ID="{F3000000-0000-0000-0000-000000000001}"/>
							</StateGroupInfo>
							<StateGroupInfo>
								<StateGroupRef Name="Quiet" ID="{F3000000-0000-0000-0000-00000000000E}"/>
							</StateGroupInfo>
						</StateGroupList>
						<CustomStateList>
							<CustomState>
								<StateRef Name="High" ID="{F3000000-0000-0000-0000-000000000004}"/>
								<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000002}" ShortID="502">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-3"/>
										<Property Name="Pitch" Type="int32" Value="200"/>
										<Property Name="Lowpass" Type="int16" Value="10"/>
										<Property Name="BypassEffect" Type="bool" Value="True"/>
									</PropertyList>
								</CustomState>
							</CustomState>
							<CustomState>
								<StateRef Name="Low" ID="{F3000000-0000-0000-0000-000000000003}"/>
								<CustomState Name="Quieter" ID="{C5000000-0000-0000-0000-000000000003}" ShortID="503">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-6"/>
									</PropertyList>
								</CustomState>
							</CustomState>
							<CustomState>
								<StateRef Name="Low" ID="{F3000000-0000-0000-0000-000000000003}"/>
								<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000004}" ShortID="504">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-99"/>
									</PropertyList>
								</CustomState>
							</CustomState>
							<CustomState>
								<StateRef Name="Sun" ID="{F3000000-0000-0000-0000-00000000000D}"/>
								<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000005}" ShortID="505">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-1"/>
									</PropertyList>
								</CustomState>
							</CustomState>
						</CustomStateList>
					</StateInfo>
				</ActorMixer>
				<SwitchContainer Name="Footsteps" ID="{F1000000-0000-0000-0000-000000000003}" ShortID="103">
					<ChildrenList>
						<Sound Name="Grass_Step" ID="{F1000000-0000-0000-0000-000000000004}" ShortID="104">
							<StateInfo>
								<StateGroupList>
									<StateGroupInfo>
										<StateGroupRef Name="Weather" ID="{F3000000-0000-0000-0000-00000000000A}"/>
									</StateGroupInfo>
								</StateGroupList>
								<CustomStateList>
									<CustomState>
										<StateRef Name="Sun" ID="{F3000000-0000-0000-0000-00000000000D}"/>
										<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000006}" ShortID="506">
											<PropertyList>
												<Property Name="Highpass" Type="int16" Value="20"/>
											</PropertyList>
										</CustomState>
									</CustomState>
								</CustomStateList>
							</StateInfo>
						</Sound>
						<Sound Name="Stone_Step" ID="{F1000000-0000-0000-0000-000000000005}" ShortID="105">
							<StateInfo>
								<StateGroupList>
									<StateGroupInfo>
										<StateGroupRef Name="Health" ID="{F3000000-0000-0000-0000-000000000001}"/>
									</StateGroupInfo>
									<StateGroupInfo>
										<StateGroupRef Name="Health" ID="{F3000000-0000-0000-0000-000000000001}"/>
									</StateGroupInfo>
								</StateGroupList>
							</StateInfo>
						</Sound>
					</ChildrenList>
				</SwitchContainer>
				<SwitchContainer Name="Ambience" ID="{F1000000-0000-0000-0000-000000000006}" ShortID="106">
					<ChildrenList>
						<Sound Name="Rain_Loop" ID="{F1000000-0000-0000-0000-000000000007}" ShortID="107">
							<StateInfo>
								<StateGroupList>
									<StateGroupInfo>
										<StateGroupRef Name="Nowhere" ID="{F3000000-0000-0000-0000-0000000000FF}"/>
									</StateGroupInfo>
								</StateGroupList>
							</StateInfo>
						</Sound>
					</ChildrenList>
					<StateInfo>
						<StateGroupList>
							<StateGroupInfo>
								<StateGroupRef Name="Weather" ID="{F3000000-0000-0000-0000-00000000000A}"/>
							</StateGroupInfo>
						</StateGroupList>
						<CustomStateList>
							<CustomState>
								<StateRef Name="Rain" ID="{F3000000-0000-0000-0000-00000000000C}"/>
								<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000007}" ShortID="507">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-1"/>
										<Property Name="Pitch" Type="int32" Value="abc"/>
									</PropertyList>
								</CustomState>
							</CustomState>
						</CustomStateList>
					</StateInfo>
				</SwitchContainer>
			</ChildrenList>
		</WorkUnit>
	</AudioObjects>
</WwiseDocument>
)XML";

// A work unit stored in a folder of the hierarchy.
const char* const kHeroWorkUnitXml = R"XML(<?xml version="1.0" encoding="utf-8"?>
<WwiseDocument Type="WorkUnit" ID="{A1000000-0000-0000-0000-000000000013}" SchemaVersion="110">
	<AudioObjects>
		<WorkUnit Name="Hero" ID="{A1000000-0000-0000-0000-000000000013}" PersistMode="Standalone">
			<ChildrenList>
				<ActorMixer Name="Hero_Voice" ID="{F1000000-0000-0000-0000-000000000008}" ShortID="108">
					<StateInfo>
						<StateGroupList>
							<StateGroupInfo>
								<StateGroupRef Name="Mood" ID="{F3000000-0000-0000-0000-000000000005}"/>
							</StateGroupInfo>
						</StateGroupList>
						<CustomStateList>
							<CustomState>
								<StateRef Name="None" ID="{F3000000-0000-0000-0000-000000000006}"/>
								<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000008}" ShortID="508">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-9"/>
									</PropertyList>
								</CustomState>
							</CustomState>
							<CustomState>
								<StateRef Name="Calm" ID="{F3000000-0000-0000-0000-000000000009}"/>
								<CustomState Name="" ID="{C5000000-0000-0000-0000-000000000009}" ShortID="509">
									<PropertyList>
										<Property Name="Volume" Type="Real64" Value="-1.5"/>
									</PropertyList>
								</CustomState>
							</CustomState>
						</CustomStateList>
					</StateInfo>
				</ActorMixer>
			</ChildrenList>
		</WorkUnit>
	</AudioObjects>
</WwiseDocument>
)XML";

class StateFileTest : public fern_test::ConnectedWwiseTest {
 protected:
  void SetUp() override {
    ConnectedWwiseTest::SetUp();
    server().load_project(fern_test::switch_state_project());
    const char* home = std::getenv("HOME");
    savedHome_ = home != nullptr ? home : "";
    home_ = fern_test::empty_home();
    write("fern/Actor-Mixer Hierarchy/Default Work Unit.wwu", kDefaultWorkUnitXml);
    write("fern/Actor-Mixer Hierarchy/Characters/Hero.wwu", kHeroWorkUnitXml);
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

  std::string home_;
  std::string savedHome_;
};

// The JSON form of a state read from the file: its identifiers and the given properties.
json state(const char* id, const char* name, const char* customId, const char* customName, const char* shortId,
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

const json kLowState = state(kLow, "Low", "{C5000000-0000-0000-0000-000000000003}", "Quieter", "503",
                             {{"Volume", real(-6)}});
const json kHighState = state(kHigh, "High", "{C5000000-0000-0000-0000-000000000002}", "", "502",
                              {{"Volume", real(-3)},
                               {"Pitch", {{"int", 200}}},
                               {"Lowpass", {{"int", 10}}},
                               {"BypassEffect", {{"bool", true}}}});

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
  const char* const kRainCustom = "{C5000000-0000-0000-0000-000000000001}";
  const struct {
    const char* name;
    const char* item;
    std::vector<std::string> groups;
    std::vector<std::string> properties;
    json expected;
  } cases[] = {
      {"a child's own states", kHello, {}, {},
       json::array({group(kWeather, "Weather",
                          json::array({state(kRain, "Rain", kRainCustom, "", "501",
                                             {{"Volume", real(-6)}, {"MakeUpGain", real(2.5)}})}))})},
      {"no state information of its own, though its child has some", kFootsteps, {}, {}, json::array()},
      {"the work unit itself", kDefaultWorkUnit, {}, {}, json::array()},
      {"a child of a switch container", kGrassStep, {}, {},
       json::array({group(kWeather, "Weather",
                          json::array({state(kSun, "Sun", "{C5000000-0000-0000-0000-000000000006}", "", "506",
                                             {{"Highpass", {{"int", 20}}}})}))})},
      {"a group named twice, no custom states", kStoneStep, {}, {},
       json::array({group(kHealth, "Health", json::array()), group(kHealth, "Health", json::array())})},
      {"groups limited", kVoices, {"Quiet", "Weather"}, {}, json::array({group(kQuiet, "Quiet", json::array())})},
      {"properties limited", kVoices, {}, {"Volume"},
       json::array({group(kHealth, "Health",
                          json::array({state(kLow, "Low", "{C5000000-0000-0000-0000-000000000003}", "Quieter",
                                             "503", {{"Volume", real(-6)}}),
                                       state(kHigh, "High", "{C5000000-0000-0000-0000-000000000002}", "", "502",
                                             {{"Volume", real(-3)}})})),
                    group(kQuiet, "Quiet", json::array())})},
      {"an unreadable property left out", kAmbience, {}, {"Volume"},
       json::array({group(kWeather, "Weather",
                          json::array({state(kRain, "Rain", "{C5000000-0000-0000-0000-000000000007}", "", "507",
                                             {{"Volume", real(-1)}})}))})},
      {"a work unit in a folder, None left out", kHeroVoice, {}, {},
       json::array({group(kMood, "Mood",
                          json::array({state(kCalm, "Calm", "{C5000000-0000-0000-0000-000000000009}", "", "509",
                                             {{"Volume", real(-1.5)}})}))})},
  };
  for (const auto& c : cases) {
    Bridge_IF::set_errorCode(99);
    EXPECT_EQ(as_json(Wwise_GetStateModification(c.item, c.groups, c.properties)), c.expected) << c.name;
    EXPECT_EQ(stored_code(), 0) << c.name;
  }
}

TEST_F(StateFileTest, ReadsTheFileGivenAndFindsNothingForObjectsItDoesNotHold) {
  const std::string copy = write("elsewhere/copy.wwu", kDefaultWorkUnitXml);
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
  const std::string notXml = write("bad/cut.wwu", std::string(kDefaultWorkUnitXml).substr(0, 2000));
  const std::string badBytes = write("bad/bytes.wwu", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                      "<WwiseDocument Type=\"WorkUnit\" ID=\"\xff\xfe\"/>");
  const std::string otherType =
      write("bad/type.wwu", "<WwiseDocument Type=\"Project\"><AudioObjects/></WwiseDocument>");
  const std::string noAudioObjects =
      write("bad/none.wwu", "<WwiseDocument Type=\"WorkUnit\"><Events/></WwiseDocument>");
  // The drive for the root: /Volumes/... is not there, whatever HOME holds.
  write("Volumes/Data/fern/Shared.wwu", kDefaultWorkUnitXml);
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
  const std::string file = write(
      "fern/quote.wwu",
      std::string(kDefaultWorkUnitXml)
          .replace(std::string(kDefaultWorkUnitXml).find("Name=\"Weather\""), 14,
                   "Name=\"Weather&quot; or name = &quot;Health\""));
  server().clear_log();
  EXPECT_EQ(thrown_code([&] { Wwise_GetStateModificationFromFile(kHello, file, {}, {}); }), 37);
  for (const auto& r : server().requests()) EXPECT_EQ(r.args["waql"].get<std::string>().find("Health"), std::string::npos);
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
  const std::vector<std::string> once = {"BypassEffect bool False", "Highpass int16 5", "MakeUpGain Real64 1000000.000000",
                                         "Pitch int32 -12", "Volume Real64 -3.500000"};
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
