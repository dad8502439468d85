// The fake server's object creation and audio import rules that the library's own tests do
// not reach: refusals leave nothing behind, and import paths make their missing elements.
#include <unistd.h>

#include <filesystem>

#include "sdk/waapi/AkJsonText.h"
#include "testing/host/host_sim.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::demo;
using nlohmann::json;
namespace fs = std::filesystem;

// Parent of the actor-mixers in these tests and the root of every import path.
const std::string kAmWorkUnit = "\\Actor-Mixer Hierarchy\\Default Work Unit";

class FakeCreateTest : public fern_test::ConnectedWwiseTest {
 protected:
  // Runs once for the suite. mkdtemp fills in the XXXXXX of the template in place, so pattern then
  // names the new directory, and one tone file is written there for every import to use.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "fern_fake_import_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(fern_sim_write_tone(wav().c_str(), 44100, 1, 0.05, 440.0, 0.5, "PCM_16"), 0);
  }
  // Removes the directory together with the tone file inside it.
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string wav() { return dir_ + "/line.wav"; }

  // The call's code as the library sees it (0, or 37 for a refusal).
  static int call(const char* uri, const json& args) {
    // The arguments pass through JSON text because the library call takes its own tree type. A
    // parse failure is flagged, but the call is still made with whatever tree resulted.
    const std::string text = args.dump();
    qv_waapi_client::AkJson tree, options(qv_waapi_client::AkJson::Type::Map), result;
    EXPECT_TRUE(AK::WwiseAuthoringAPI::ParseJsonText(text.c_str(), text.size(), tree));
    return qv_waapi_client::call(uri, tree, options, result);
  }
  static size_t object_count() {
    size_t n = 0;
    // Objects are counted across the whole project, so an object left anywhere by a refused call
    // shows up.
    server().with_project([&](fern_test::FakeProject& p) { n = p.all().size(); });
    return n;
  }
  // Builds one import of the tone file at objectPath with the useExisting operation. Elements
  // written as <Type>Name say what to make when they are missing.
  static json import_of(const std::string& objectPath, const std::string& language) {
    return {{"importOperation", "useExisting"},
            {"imports", json::array({{{"audioFile", wav()}, {"importLanguage", language}, {"objectPath", objectPath}}})}};
  }

  static std::string dir_;
};

std::string FakeCreateTest::dir_;

TEST_F(FakeCreateTest, CreateRefusalsLeaveTheProjectAsItWas) {
  // An Action with an empty name. It is paired with a refused Sound in one case and used twice
  // side by side at the end.
  const json action = {{"name", ""}, {"type", "Action"}, {"@ActionType", 1}};
  const struct {
    const char* what;
    json args;
  } cases[] = {
      {"a taken name by default", {{"parent", kAmWorkUnit}, {"type", "ActorMixer"}, {"name", "Steps"}}},
      {"an unserved conflict rule",
       {{"parent", kAmWorkUnit}, {"type", "ActorMixer"}, {"name", "Steps"}, {"onNameConflict", "replace"}}},
      {"a Sound among the events", {{"parent", "\\Events\\Default Work Unit"}, {"type", "Sound"}, {"name", "S"}}},
      {"a work unit inside an actor-mixer", {{"parent", kSteps}, {"type", "WorkUnit"}, {"name", "W"}}},
      {"a property of the wrong kind",
       {{"parent", kSteps}, {"type", "Sound"}, {"name", "S"}, {"@IsVoice", "yes"}}},
      {"a reference to nothing", {{"parent", kSteps}, {"type", "Sound"}, {"name", "S"}, {"@OutputBus", kMissing}}},
      {"a refused child",
       {{"parent", "\\Events\\Default Work Unit"},
        {"type", "Event"},
        {"name", "E"},
        {"children", json::array({action, {{"name", "x"}, {"type", "Sound"}}})}}},
  };
  const size_t before = object_count();
  for (const auto& c : cases) {
    // Each refusal leaves the count unchanged, including the one whose Event would be valid
    // without its Sound child.
    EXPECT_EQ(call("ak.wwise.core.object.create", c.args), 37) << c.what;
    EXPECT_EQ(object_count(), before) << c.what;
  }
  // Two unnamed actions side by side are no conflict.
  EXPECT_EQ(call("ak.wwise.core.object.create", {{"parent", "\\Events\\Default Work Unit"},
                                                 {"type", "Event"},
                                                 {"name", "E"},
                                                 {"children", json::array({action, action})}}),
            0);
  // The Event and its two Actions.
  EXPECT_EQ(object_count(), before + 3);
}

TEST_F(FakeCreateTest, ImportMakesTheTypedElementsItMisses) {
  ASSERT_EQ(call("ak.wwise.core.audio.import",
                 import_of(kAmWorkUnit + "\\<ActorMixer>Dialogue\\<Sound>Line", "Japanese")),
            0);
  // The missing elements are made with the types their path gives, the Sound imported as Japanese
  // is a voice, and the source is named after the file.
  EXPECT_EQ(server().read(kAmWorkUnit + "\\Dialogue", "type"), json("ActorMixer"));
  EXPECT_EQ(server().read(kAmWorkUnit + "\\Dialogue\\Line", "IsVoice"), json(true));
  EXPECT_EQ(server().read(kAmWorkUnit + "\\Dialogue\\Line\\line", "language"), json("Japanese"));

  // Counted after the successful import, which the cases below build on: Dialogue\Line already
  // exists as a voice.
  const size_t before = object_count();
  const struct {
    const char* what;
    json args;
  } cases[] = {
      {"an untyped missing element", import_of(kAmWorkUnit + "\\Fresh\\<Sound>Line", "SFX")},
      {"an element of another type", import_of(kAmWorkUnit + "\\<Sound>Steps", "SFX")},
      {"a language the project lacks", import_of(kAmWorkUnit + "\\<Sound>New", "French")},
      {"SFX into a voice", import_of(kAmWorkUnit + "\\Dialogue\\<Sound>Line", "SFX")},
      {"a new Sound under a Sound", import_of(kAmWorkUnit + "\\<ActorMixer>Fresh\\<Sound>A\\<Sound>B", "SFX")},
      {"another operation", [] {
         // The same import as a valid one, except for its operation.
         json args = import_of(kAmWorkUnit + "\\<Sound>New", "SFX");
         args["importOperation"] = "createNew";
         return args;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call("ak.wwise.core.audio.import", c.args), 37) << c.what;
    EXPECT_EQ(object_count(), before) << c.what;
  }
}

}  // namespace
