// Sound creation and audio import: the exact requests, the Sound and audio source the server
// then holds (in the language the Sound's kind asks for), and the codes of each failure.
// The audio files are real WAV files written for the test.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "wwise/Wwise.h"
#include "testing/host/host_sim.h"
#include "tests/wwise/wwise_fixture.h"

namespace {

using namespace fern_test::demo;

using namespace qv_api::Wwise;
using nlohmann::json;
namespace fs = std::filesystem;
using Created = std::shared_ptr<qv_object::qv_WwiseObject>;

// URIs the request log is filtered by: Sound creation, audio import, and the property reads that
// go between them.
const char* const kCreateUri = "ak.wwise.core.object.create";
const char* const kImportUri = "ak.wwise.core.audio.import";
const char* const kGetUri = "ak.wwise.core.object.get";
// The path of the kSteps container. Expected Sound paths hang off it, such as kStepsPath +
// "\\kick_01" for a Sound named kick_01.
const std::string kStepsPath = "\\Actor-Mixer Hierarchy\\Default Work Unit\\Steps";

// Every test runs against the connected fake server. The files the imports point at live in one
// temporary directory shared by the whole suite.
class WwiseImportTest : public fern_test::ConnectedWwiseTest {
 protected:
  // Builds the suite's directory once: one real WAV file, a text file, a dangling link, a link to
  // itself, and a folder that cannot be searched. These give the import's file check each kind of
  // path that names no readable file.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "fern_import_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place. That is why the buffer is passed as mutable data and
    // copied to dir_ only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(fern_sim_write_tone(wav("kick_01.wav").c_str(), 48000, 1, 0.1, 440.0, 0.5, "PCM_16"), 0);
    std::ofstream(wav("notes.txt")) << "not audio";
    // create_symlink takes the target first: dangling.wav points at gone.wav, which is never
    // created.
    fs::create_symlink(wav("gone.wav"), wav("dangling.wav"));
    // The link names itself, so resolving it fails rather than reaching any file.
    fs::create_symlink(wav("loop.wav"), wav("loop.wav"));
    fs::create_directory(wav("locked"));
    std::ofstream(wav("locked/kick.wav")) << "RIFF";
    // The file is written before the folder loses its execute bit. Without that bit, a user other
    // than root cannot look up entries inside, so the file's status cannot be read.
    fs::permissions(wav("locked"), fs::perms::owner_read | fs::perms::owner_write);
  }
  static void TearDownTestSuite() {
    // Search permission is restored first; otherwise remove_all could not reach locked/kick.wav.
    fs::permissions(wav("locked"), fs::perms::owner_all);
    fs::remove_all(dir_);
  }

  // Joins a name onto the suite directory. It is also used for non-WAV names, subfolders, and
  // names too long to exist.
  static std::string wav(const std::string& name) { return (fs::path(dir_) / name).string(); }

  // A Sound of the demo project under Steps, of the kind given.
  static std::string add_sound(const std::string& name, const json& isVoice) {
    // A null isVoice leaves IsVoice unset. Passing 1 stores a number instead of a flag, which the
    // failure test relies on.
    std::string id;
    server().with_project([&](fern_test::FakeProject& p) {
      fern_test::FakeObject sound;
      sound.name = name;
      sound.type = "Sound";
      sound.parent = kSteps;
      if (!isVoice.is_null()) sound.properties["IsVoice"] = isVoice;
      id = p.add(sound).id;
    });
    return id;
  }

  // The audio sources the server holds under the Sound: [name, language, originals path] each.
  static json sources_of(const std::string& sound) {
    // Children are read in the Sound's own order. A source without originalFilePath reports "".
    json out = json::array();
    server().with_project([&](fern_test::FakeProject& p) {
      for (const auto& child : p.find(sound)->children) {
        const fern_test::FakeObject* s = p.by_id(child);
        out.push_back(json::array({s->name, s->language, s->properties.value("originalFilePath", "")}));
      }
    });
    return out;
  }

  // Every property read of the item answered by this one entry.
  static void answer_reads(const std::string& item, json entry) {
    // Keyed on the WAQL text with no select tail, so every plain property read of the item gets
    // this entry whatever it asks to return.
    server().answer_query("$ from object \"" + item + "\"", {{"return", json::array({std::move(entry)})}});
  }

  static json one_source(const std::string& name, const std::string& language, const std::string& originals) {
    return json::array({json::array({name, language, originals})});
  }

  // Expects exactly one import. When there is none, it returns null JSON so the caller's
  // comparison fails instead of indexing an empty list.
  static json only_import() {
    const auto imports = server().requests_for(kImportUri);
    EXPECT_EQ(imports.size(), 1u);
    if (imports.empty()) return json();
    EXPECT_EQ(imports[0].options, json::parse(R"({"return":["id","name","path"]})"));
    return imports[0].args;
  }

  static json import_args(const std::string& file, const std::string& language, const std::string& objectPath,
                          const std::string& subFolder) {
    // The single-file import the code under test is expected to send, with importOperation
    // "useExisting" and the originals subfolder passed through unchanged.
    return {{"importOperation", "useExisting"},
            {"imports", json::array({{{"audioFile", file},
                                      {"importLanguage", language},
                                      {"objectPath", objectPath},
                                      {"originalsSubFolder", subFolder}}})}};
  }

  static std::string dir_;
};

std::string WwiseImportTest::dir_;

// No name is given, so the Sound takes the file's stem. "Drums" becomes the originals subfolder
// under SFX, as the expected originals path shows.
TEST_F(WwiseImportTest, SfxSoundIsNamedAfterItsFileAndImportedAsSfx) {
  Bridge_IF::set_errorCode(99);
  const Created record = Wwise_CreateSoundSFX(kSteps, wav("kick_01.wav"), "", "Drums");
  EXPECT_EQ(stored_code(), 0);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->to_json().size(), 3u);  // ID, Name and Path only
  EXPECT_EQ(record->Name->value, "kick_01");
  EXPECT_EQ(record->Path->value, kStepsPath + "\\kick_01");
  EXPECT_EQ(server().read(record->ID->value, "IsVoice"), json(false));

  const auto log = server().requests();
  // Six requests: create, the four reads listed below, then the import.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].uri, kCreateUri);
  // onNameConflict "rename" lets a clashing name be changed by the server rather than fail; the
  // voice test relies on this.
  EXPECT_EQ(log[0].args, json({{"parent", kSteps},
                               {"type", "Sound"},
                               {"name", "kick_01"},
                               {"onNameConflict", "rename"},
                               {"@IsVoice", false}}));
  EXPECT_EQ(log[0].options, json::object());
  // Read back, then the import's own reads: type, kind, path; no default language for SFX.
  const char* reads[] = {"Path", "type", "IsVoice", "path"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(log[1 + i].uri, kGetUri);
    EXPECT_EQ(log[1 + i].args, json({{"waql", "$ from object \"" + record->ID->value + "\""}}));
    EXPECT_EQ(log[1 + i].options, json({{"return", json::array({reads[i]})}}));
  }
  EXPECT_EQ(only_import(), import_args(wav("kick_01.wav"), "SFX", kStepsPath + "\\<Sound>kick_01", "Drums"));
  EXPECT_EQ(sources_of(record->ID->value),
            one_source("kick_01", "SFX", "/projects/FernDemo/Originals/SFX/Drums/kick_01.wav"));
}

TEST_F(WwiseImportTest, VoiceSoundImportsInItsLanguageOrTheProjectDefault) {
  const struct {
    const char* language;
    const char* imported;
    std::string originals;
  } cases[] = {
      {"", "English(US)", "/projects/FernDemo/Originals/Voices/English(US)/kick_01.wav"},
      {"Japanese", "Japanese", "/projects/FernDemo/Originals/Voices/Japanese/kick_01.wav"},
  };
  for (const auto& c : cases) {
    server().clear_log();
    // Both cases name the Sound "Line". The second is renamed, which is why the expected object
    // path uses the name the record reports.
    const Created record = Wwise_CreateSoundVoice(kSteps, wav("kick_01.wav"), "Line", c.language, "");
    EXPECT_EQ(stored_code(), 0);
    EXPECT_EQ(server().requests_for(kCreateUri)[0].args["@IsVoice"], true);
    EXPECT_EQ(only_import(), import_args(wav("kick_01.wav"), c.imported, kStepsPath + "\\<Sound>" + record->Name->value, ""));
    EXPECT_EQ(sources_of(record->ID->value), one_source("kick_01", c.imported, c.originals));
    // The default language is the project's, read from the root only when none is given.
    size_t rootReads = 0;
    for (const auto& get : server().requests_for(kGetUri)) {
      // The WAQL names the path "\", the project root, where DefaultLanguage is read.
      if (get.args["waql"] != "$ from object \"\\\"") continue;
      ++rootReads;
      EXPECT_EQ(get.options, json::parse(R"({"return":["DefaultLanguage"]})"));
    }
    EXPECT_EQ(rootReads, *c.language == '\0' ? 1u : 0u) << c.language;
  }
  // The second "Line" was renamed by the application and reported so.
  EXPECT_EQ(*server().read(kStepsPath + "\\Line_01", "type"), "Sound");
}

// A Sound whose IsVoice is false imports as SFX whatever language the caller passes; a voice Sound
// keeps the given language.
TEST_F(WwiseImportTest, KindOfTheSoundDecidesTheImportLanguage) {
  const std::string sfx = add_sound("Crash", false);
  Wwise_ImportAudioFile(sfx, wav("kick_01.wav"), "English(US)", "");
  EXPECT_EQ(only_import()["imports"][0]["importLanguage"], "SFX");

  server().clear_log();
  Wwise_ImportAudioFile(kHello, wav("kick_01.wav"), "Japanese", "Lines");
  EXPECT_EQ(only_import(), import_args(wav("kick_01.wav"), "Japanese",
                                       "\\Actor-Mixer Hierarchy\\Default Work Unit\\Voices\\<Sound>Hello", "Lines"));
  // Importing the same file again replaces its source rather than adding one.
  Wwise_ImportAudioFile(kHello, wav("kick_01.wav"), "Japanese", "Lines");
  EXPECT_EQ(sources_of(kHello).size(), 2u);  // the English(US) source of the project and the new one

  // Any kind but Voice makes an SFX Sound.
  server().clear_log();
  // 7 is outside the named kinds. Any value other than Voice takes the SFX branch, so IsVoice is
  // false and the language argument is dropped.
  const Created odd = Wwise_CreateSound(kSteps, wav("kick_01.wav"), "Odd", static_cast<Wwise_SoundType>(7), "Japanese", "");
  EXPECT_EQ(server().requests_for(kCreateUri)[0].args["@IsVoice"], false);
  EXPECT_EQ(only_import()["imports"][0]["importLanguage"], "SFX");
  EXPECT_EQ(odd->Name->value, "Odd");
}

// The request counts show how far each case got. A quote is rejected before any query (0). The
// type read alone precedes the file check (1). For an SFX Sound the reads are type, IsVoice, path
// (3). A voice with no language reads DefaultLanguage before path, so a refused import comes
// fifth.
TEST_F(WwiseImportTest, ImportFailuresInTheirOrder) {
  const std::string voiceAsNumber = add_sound("Numbered", 1);
  const std::string typeAsNumber = add_sound("TypedByNumber", false);
  const std::string pathAsNull = add_sound("Pathless", false);
  const struct {
    const char* what;
    std::string item;
    std::string source;
    std::function<void()> setUp;
    int code;
    size_t requests;
  } cases[] = {
      {"not a Sound, before the file is looked at", kVoices, wav("none.wav"), [] {}, 47, 1},
      {"no such object", kMissing, wav("kick_01.wav"), [] {}, 38, 1},
      {"quote in the object", "x\"y", wav("kick_01.wav"), [] {}, 37, 0},
      {"a folder", kHello, dir_, [] {}, 43, 1},
      {"a missing file", kHello, wav("none.wav"), [] {}, 43, 1},
      {"a dangling link", kHello, wav("dangling.wav"), [] {}, 43, 1},
      // Paths whose status the file system cannot even tell name no file either.
      {"a link to itself", kHello, wav("loop.wav"), [] {}, 43, 1},
      {"a name longer than a name may be", kHello, wav(std::string(300, 'k') + ".wav"), [] {}, 43, 1},
      {"a file in a folder not to be searched", kHello, wav("locked/kick.wav"), [] {}, 43, 1},
      {"an empty path", kHello, "", [] {}, 43, 1},
      {"a type that is no text", typeAsNumber, wav("kick_01.wav"), [&] { answer_reads(typeAsNumber, {{"type", 3}}); },
       1, 1},
      {"a kind that is no flag", voiceAsNumber, wav("kick_01.wav"), [] {}, 1, 2},
      {"a path that is no text", pathAsNull, wav("kick_01.wav"),
       [&] { answer_reads(pathAsNull, {{"type", "Sound"}, {"IsVoice", false}, {"path", nullptr}}); }, 1, 3},
      {"a file the application refuses", kHello, wav("notes.txt"), [] {}, 46, 5},
      {"import refused", kHello, wav("kick_01.wav"), [] { server().fail_uri(kImportUri); }, 46, 5},
      // A voice without a language of its own takes the project's.
      {"a default language that is no text", kHello, wav("kick_01.wav"),
       [] {
         server().with_project([](fern_test::FakeProject& p) { p.find("\\")->properties["DefaultLanguage"] = false; });
       },
       1, 3},
  };
  // The server is not reset between cases, so each setUp stays in force for the cases after it.
  // The import refusal, for example, is still active during the last case, which fails before it
  // reaches the import. The order of the cases matters.
  for (const auto& c : cases) {
    // Root may search every folder: only another user meets one that may not be searched.
    if (c.source == wav("locked/kick.wav") && ::geteuid() == 0) continue;
    // setUp runs before the log is cleared, so only the import's own requests are counted.
    c.setUp();
    server().clear_log();
    EXPECT_EQ(thrown_code([&] { Wwise_ImportAudioFile(c.item, c.source, "", ""); }), c.code) << c.what;
    EXPECT_EQ(stored_code(), c.code) << c.what;
    EXPECT_EQ(server().request_count(), c.requests) << c.what;
  }
  // With no connection the import fails with 36.
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_ImportAudioFile(kHello, wav("kick_01.wav"), "", ""); }), 36);
  EXPECT_EQ(stored_code(), 36);
}

// With an empty name, the Sound is named after its kind. The empty path then fails the import with
// 43, and the Sound created just before is left in place.
TEST_F(WwiseImportTest, SoundWithoutNameOrFileIsCreatedThenFailsItsImport) {
  const struct {
    Wwise_SoundType kind;
    const char* name;
  } cases[] = {{Wwise_SoundType::SFX, "New Sound SFX"}, {Wwise_SoundType::Voice, "New Sound Voice"}};
  for (const auto& c : cases) {
    server().clear_log();
    // Creation comes before the file check, so a Sound exists even though the call throws.
    EXPECT_EQ(thrown_code([&] { Wwise_CreateSound(kSteps, "", "", c.kind, "", ""); }), 43) << c.name;
    EXPECT_EQ(stored_code(), 43);
    EXPECT_EQ(server().requests_for(kCreateUri)[0].args["name"], c.name);
    EXPECT_EQ(server().read(kStepsPath + "\\" + c.name, "type"), json("Sound"));  // nothing is undone
    EXPECT_TRUE(server().requests_for(kImportUri).empty());
  }
}

// Each case configures the server after reset. The same configuration then serves both the SFX and
// the Voice call, and both must fail with the same code.
TEST_F(WwiseImportTest, SoundCreationFailures) {
  const struct {
    const char* what;
    std::function<void()> setUp;
    std::string parent;
    int code;
  } cases[] = {
      {"creation refused", [] {}, kMissing, 45},
      {"answer without a name", [] { server().answer_with(kCreateUri, json({{"id", kHello}})); }, kSteps, 45},
      {"read-back refused", [] { server().answer_with(kCreateUri, json({{"id", "{x\"}"}, {"name", "X"}})); }, kSteps,
       37},
      {"read-back finds nothing", [] { server().answer_with(kCreateUri, json({{"id", kMissing}, {"name", "X"}})); },
       kSteps, 38},
      {"import refused", [] { server().fail_uri(kImportUri); }, kSteps, 46},
      {"a path that is no text",
       [] {
         // Creation reports Hello, whose Path read then returns a number instead of text, giving
         // code 1.
         server().answer_with(kCreateUri, json({{"id", kHello}, {"name", "Hello"}}));
         answer_reads(kHello, {{"Path", 5}});
       },
       kSteps, 1},
  };
  for (const auto& c : cases) {
    server().reset();
    c.setUp();
    EXPECT_EQ(thrown_code([&] { Wwise_CreateSoundSFX(c.parent, wav("kick_01.wav"), "", ""); }), c.code) << c.what;
    EXPECT_EQ(stored_code(), c.code) << c.what;
    EXPECT_EQ(thrown_code([&] { Wwise_CreateSoundVoice(c.parent, wav("kick_01.wav"), "", "", ""); }), c.code)
        << c.what;
  }
  server().reset();
  qv_waapi_client::disconect_wwise();
  EXPECT_EQ(thrown_code([&] { Wwise_CreateSoundSFX(kSteps, wav("kick_01.wav"), "", ""); }), 36);
  EXPECT_EQ(stored_code(), 36);
}

// A voice Sound created in Japanese holds one AudioFileSource child in that language.
TEST_F(WwiseImportTest, AnImportedSoundReadsBackWithItsSource) {
  const Created record = Wwise_CreateSoundVoice(kSteps, wav("kick_01.wav"), "Kick", "Japanese", "");
  std::vector<std::string> children;
  server().with_project([&](fern_test::FakeProject& p) { children = p.find(record->ID->value)->children; });
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(server().read(children[0], "type"), json("AudioFileSource"));
  EXPECT_EQ(server().read(children[0], "language"), json("Japanese"));
  // The offset is primed to 1.0, so a read that left it untouched would fail the check for 0.0.
  double offset = 1.0;
  EXPECT_EQ(Wwise_GetProperty(children[0], "VolumeOffset", offset, ""), 0);
  EXPECT_EQ(offset, 0.0);
  qv_object::qv_WwiseObject sound;
  Wwise_GetPropertyList(record->ID->value, sound);
  // The Sound's Volume is reported as set and equal to 0.0, not left unset.
  EXPECT_EQ(sound.Volume->value, 0.0);
  EXPECT_TRUE(sound.Volume->is_set);
}

}  // namespace
