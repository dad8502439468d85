// The WAQL subset of the fake authoring server, on its default project.
#include "testing/waapi/fake_waql.h"

#include <gtest/gtest.h>

#include "testing/waapi/fake_waapi_server.h"

namespace {

using fern_test::FakeProject;
using namespace fern_test::demo;

// "$ from object "<id>"" followed by rest.
std::string from_object(const char* id, const char* rest = "") {
  return std::string("$ from object \"") + id + "\"" + rest;
}

// Each test loads a fresh copy of the default project and runs queries on it directly, without the
// server.
class FakeWaqlTest : public ::testing::Test {
 protected:
  void SetUp() override { project.load(fern_test::FakeWaapiServer::default_project()); }
  // Runs the query for the given Wwise year and maps each object found to its path, keeping the
  // order of the result.
  std::vector<std::string> names(const std::string& query, int year = 2023) {
    std::vector<std::string> out;
    for (const auto* o : fern_test::run_waql(project, query, year)) out.push_back(project.path_of(*o));
    return out;
  }
  FakeProject project;
};

TEST_F(FakeWaqlTest, SelectsByQueryForm) {
  using V = std::vector<std::string>;
  // The cases cover the root by path, objects by id and by path, and an unknown id that finds
  // nothing. They also cover children in order, descendants filtered by type and a name match, a
  // lower-case type with extra spaces and a 1 = 1 term, and an id-or-path test. The rest are a
  // numeric comparison, reference properties used as selections, and ancestors listed from the
  // nearest up to the root.
  const struct {
    std::string query;
    V paths;
  } cases[] = {
      {R"("\")", V{"\\"}},
      {from_object(kGoodbye), V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Goodbye"}},
      {R"($ from object "{c0000000-0000-0000-0000-000000000004}")", V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Goodbye"}},
      {R"($ from object "\Actor-Mixer Hierarchy\Default Work Unit\Steps")", V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps"}},
      {R"($ from object "{00000000-0000-0000-0000-00000000FFFF}")", V{}},
      {R"($ from object "\Actor-Mixer Hierarchy\Default Work Unit\Steps" select children)",
       V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\\Footstep_01", "\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\\Footstep_02",
         "\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\\Hello"}},
      {R"($ from object "\Actor-Mixer Hierarchy\Default Work Unit\Voices" select descendants where type = "Sound" and name : "hello")",
       V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Hello", "\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Hello_Long"}},
      {R"($ from type sound  where 1 = 1 and  name = "Hello")",
       V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\Hello", "\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\\Hello"}},
      {R"($ where id = "\Events\Default Work Unit\Play_Hello" or path = "\Events\Default Work Unit\Play_Hello")",
       V{"\\Events\\Default Work Unit\\Play_Hello"}},
      {R"($ from type Sound where Volume < -5)",
       V{"\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\\Footstep_01", "\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps\\Footstep_02"}},
      {from_object(kHello, " select OutputBus, UserAuxSend0"),
       V{"\\Master-Mixer Hierarchy\\Default Work Unit\\Master Audio Bus\\SFX Bus", "\\Master-Mixer Hierarchy\\Default Work Unit\\Master Audio Bus\\Reverb"}},
      {from_object(kSfxBus, R"( select ancestors where type = "Bus")"),
       V{"\\Master-Mixer Hierarchy\\Default Work Unit\\Master Audio Bus"}},
      // The work unit, the hierarchy folder and the project have none of the three properties.
      {from_object(kSfxBus, " select this, ancestors where Volume < 90 or OutputBusVolume < 90 or BusVolume < 90"),
       V{"\\Master-Mixer Hierarchy\\Default Work Unit\\Master Audio Bus\\SFX Bus",
         "\\Master-Mixer Hierarchy\\Default Work Unit\\Master Audio Bus"}},
      {from_object(kSfxBus, " select ancestors"),
       V{"\\Master-Mixer Hierarchy\\Default Work Unit\\Master Audio Bus", "\\Master-Mixer Hierarchy\\Default Work Unit",
         "\\Master-Mixer Hierarchy", "\\"}},
      {R"($ from type Switch where parent.name = "Surface" select this)",
       V{"\\Switches\\Default Work Unit\\Surface\\Grass", "\\Switches\\Default Work Unit\\Surface\\Stone"}},
  };
  // Results are compared in order, so the order the fake returns is part of what is checked.
  for (const auto& c : cases) EXPECT_EQ(names(c.query), c.paths) << c.query;
}

TEST_F(FakeWaqlTest, RejectsTextItCannotParse) {
  // Each text stops where more is required, or leaves a quote or a parenthesis open.
  for (const char* bad : {"$ from", "$ from object", "$ from type Sound where", "$ where (name = \"a\"",
                          "$ from object \"unterminated", "$ select", "$ from type Sound sort"}) {
    // Parse failures come out as WaqlError, not as an empty result.
    EXPECT_THROW(fern_test::run_waql(project, bad, 2023), fern_test::WaqlError) << bad;
  }
}

TEST_F(FakeWaqlTest, AccessorsAnswerTypedValuesAndLeaveOutWhatIsMissing) {
  const auto* hello = project.find(kHello);
  ASSERT_NE(hello, nullptr);
  // accessor returns something that tests false when the property is absent and dereferences to a
  // JSON value when it is present.
  EXPECT_EQ(*project.accessor(*hello, "Volume", 2023), -3.5);
  // Each value keeps its JSON kind: Volume is a float, Pitch is an integer, and Comment is present
  // as null rather than absent.
  EXPECT_TRUE(project.accessor(*hello, "Volume", 2023)->is_number_float());
  EXPECT_TRUE(project.accessor(*hello, "Pitch", 2023)->is_number_integer());
  EXPECT_TRUE(project.accessor(*hello, "Comment", 2023)->is_null());
  // A dotted name follows a reference and reads from the object it reaches.
  EXPECT_EQ(*project.accessor(*hello, "parent.id", 2023), kVoices);
  EXPECT_EQ(*project.accessor(*hello, "OutputBus.name", 2023), "SFX Bus");
  // Attenuation is unset but still answers, as an object carrying the null id. A dotted read
  // through a send never set is left out instead, as the next test shows.
  EXPECT_EQ((*project.accessor(*hello, "Attenuation", 2023))["id"], FakeProject::kNullGuid);
  EXPECT_EQ((*project.accessor(*hello, "parent", 2023))["name"], "Voices");
  EXPECT_FALSE(project.accessor(*hello, "NoSuchProperty", 2023));
  // workunit reaches the work unit holding the object, and its filePath lies under the project's
  // folder.
  EXPECT_EQ(*project.accessor(*hello, "workunit.filePath", 2023),
            "/projects/FernDemo/Actor-Mixer Hierarchy/Default Work Unit.wwu");
  EXPECT_FALSE(project.accessor(*project.find("\\Events"), "workunit.filePath", 2023));  // above the work units
  // The zero-latency property answers under the spelling of the Wwise version.
  EXPECT_TRUE(project.accessor(*hello, "IsZeroLatency", 2022));
  EXPECT_FALSE(project.accessor(*hello, "IsZeroLantency", 2022));
  EXPECT_TRUE(project.accessor(*hello, "IsZeroLantency", 2021));
  EXPECT_FALSE(project.accessor(*hello, "IsZeroLatency", 2021));
}

TEST_F(FakeWaqlTest, DottedAccessorsReadObjectValuedAccessorsAndUnsetReferencesAreAbsent) {
  // The Sound's audio source has a language, and the Sound itself has none.
  const auto* source = project.find(kHelloSource);
  const auto* hello = project.find(kHello);
  ASSERT_TRUE(source != nullptr && hello != nullptr);
  EXPECT_EQ(*project.accessor(*source, "audioSourceLanguage.name", 2023), "English(US)");
  EXPECT_EQ(*project.accessor(*source, "workunit.name", 2023), "Default Work Unit");
  EXPECT_FALSE(project.accessor(*hello, "audioSourceLanguage.name", 2023));  // a Sound has no language
  // audioSourceLanguage.id is absent even though .name answers, so each dotted read is checked on
  // its own.
  EXPECT_FALSE(project.accessor(*source, "audioSourceLanguage.id", 2023));
  EXPECT_EQ(*project.accessor(*hello, "UserAuxSend0.name", 2023), "Reverb");
  EXPECT_FALSE(project.accessor(*hello, "UserAuxSend1.id", 2023));  // a send never set
}

TEST_F(FakeWaqlTest, BadFixtureIsRefused) {
  // A fixture without a project entry is refused.
  EXPECT_THROW(project.load(nlohmann::json::parse(R"({"objects":[]})")), std::exception);
  // An object whose parent path does not exist is refused with runtime_error.
  EXPECT_THROW(project.load(nlohmann::json::parse(
                   R"({"project":{"name":"P"},"objects":[{"name":"x","type":"Sound","parent":"\\Nowhere"}]})")),
               std::runtime_error);
}

}  // namespace
