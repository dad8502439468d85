// Object creation and audio import of the fake authoring server: "ak.wwise.core.object.create"
// and "ak.wwise.core.audio.import" (rules in ASSUMPTIONS.md).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "testing/waapi/fake_waapi_procedures.h"

namespace fern_test {

namespace {

using nlohmann::json;

const char* const kActorMixerHierarchy = "Actor-Mixer Hierarchy";

// What the fake creates: each type with the kinds of parent it may go under ("Category" is
// a hierarchy's top folder, such as "\Actor-Mixer Hierarchy"), the hierarchy it must be in
// ("" for any) and the properties a new one starts with.
struct TypeRule {
  // Parent kinds as parent_kind reports them: a type name, or "Category" for a top folder.
  std::set<std::string> parents;
  // An empty text allows any hierarchy; otherwise hierarchy_of the parent must match it ignoring
  // case.
  const char* hierarchy;
  // Copied into each new object's properties; their JSON kinds are what apply_members later
  // requires values to keep.
  json defaults;
};

json with(json base, const json& more) {
  base.update(more);
  return base;
}

const std::map<std::string, TypeRule>& type_rules() {
  static const std::set<std::string> inActorMixers = {"WorkUnit",   "Folder",          "ActorMixer",
                                                      "RandomSequenceContainer", "SwitchContainer", "BlendContainer"};
  static const json mixing = {{"Volume", 0.0}, {"MakeUpGain", 0.0}, {"Pitch", 0}};
  // Example: a Sound under the Voices actor-mixer passes, its parent kind being ActorMixer and its
  // hierarchy Actor-Mixer Hierarchy; a WorkUnit goes only under a top folder or another work unit,
  // and an Action only under an Event in Events.
  static const std::map<std::string, TypeRule> rules = {
      {"WorkUnit", {{"Category", "WorkUnit"}, "", json::object()}},
      {"Folder", {{"WorkUnit", "Folder"}, "", json::object()}},
      {"ActorMixer", {{"WorkUnit", "Folder", "ActorMixer"}, kActorMixerHierarchy, mixing}},
      {"RandomSequenceContainer",
       {inActorMixers, kActorMixerHierarchy, with(mixing, {{"RandomOrSequence", 1}})}},
      {"SwitchContainer", {inActorMixers, kActorMixerHierarchy, mixing}},
      {"BlendContainer", {inActorMixers, kActorMixerHierarchy, mixing}},
      {"Sound", {inActorMixers, kActorMixerHierarchy, with(mixing, {{"IsVoice", false}})}},
      {"Event", {{"WorkUnit", "Folder"}, "Events", json::object()}},
      {"Action", {{"Event"}, "Events", json::object()}},
  };
  return rules;
}

std::string parent_kind(const FakeProject& project, const FakeObject& parent) {
  // Only a Folder directly under the project root counts as a Category; deeper folders report
  // "Folder".
  if (parent.type == "Folder" && parent.parent == project.root_id()) return "Category";
  return parent.type;
}

// The name of the hierarchy (top folder) the object is in; "" for the project itself.
std::string hierarchy_of(const FakeProject& project, const FakeObject& object) {
  const FakeObject* at = &object;
  while (at != nullptr && !at->parent.empty() && at->parent != project.root_id()) at = project.by_id(at->parent);
  return at != nullptr && at->id != project.root_id() ? at->name : std::string();
}

// One new object under parent, after the checks the authoring application makes. Actions are
// unnamed: their names are neither checked nor made unique.
FakeObject& create_one(FakeProject& project, const FakeObject& parent, const std::string& type, std::string name,
                       const std::string& onNameConflict) {
  auto rule = type_rules().find(type);
  if (rule == type_rules().end()) throw WaapiFailure{"ak.wwise.invalid_type", "cannot create type '" + type + "'"};
  // Checks run in order: type, then parent kind and hierarchy, then name, so the first failing one
  // decides the error.
  if (rule->second.parents.count(parent_kind(project, parent)) == 0 ||
      (*rule->second.hierarchy != '\0' && !iequals(hierarchy_of(project, parent), rule->second.hierarchy))) {
    throw WaapiFailure{"ak.wwise.invalid_parent", type + " cannot go under " + project.path_of(parent)};
  }
  if (type != "Action") {
    // A backslash would split the name into path segments, which find could then never match.
    if (name.empty() || name.find('\\') != std::string::npos) {
      throw WaapiFailure{"ak.wwise.invalid_name", "name not allowed: '" + name + "'"};
    }
    const std::string free = project.unique_child_name(parent, name, "");
    // Names clash ignoring case: with "fail" any clash throws, and with "rename" the name becomes,
    // for example, "Hello_01". Only "rename" avoids the throw, so any other text acts as "fail".
    if (free != name && onNameConflict != "rename") throw WaapiFailure{"ak.wwise.name_conflict", "name taken: " + name};
    name = free;
  }
  FakeObject object;
  object.name = std::move(name);
  object.type = type;
  object.parent = parent.id;
  object.properties = rule->second.defaults;
  return project.add(std::move(object));
}

// "@Name" members: a text naming an object (by id or path) sets a reference, any other
// scalar a property, which must keep the kind of its default.
void apply_members(FakeProject& project, FakeObject& object, const json& description) {
  for (const auto& member : description.items()) {
    const std::string& key = member.key();
    if (key.empty() || key[0] != '@') continue;
    const std::string name = key.substr(1);
    const json& value = member.value();
    // A text starting with '{' or '\' is always read as an object reference, so no text property
    // can take a value starting with either.
    if (value.is_string() && !value.get<std::string>().empty() &&
        (value.get<std::string>()[0] == '{' || value.get<std::string>()[0] == '\\')) {
      const FakeObject* target = project.find(value.get<std::string>());
      if (target == nullptr) throw WaapiFailure{"ak.wwise.invalid_object", "no object for " + key};
      object.references[name] = target->id;
      continue;
    }
    auto current = object.properties.find(name);
    // Arrays and objects never fit; a new property takes any scalar; an existing one needs the
    // same JSON kind, or both numbers. Example: Volume, a real 0.0, takes -3, an integer, but
    // IsVoice, a boolean, refuses "yes" and null.
    const bool fits = !value.is_structured() &&
                      (current == object.properties.end() || current->type() == value.type() ||
                       (current->is_number() && value.is_number()));
    if (!fits) throw WaapiFailure{"ak.wwise.invalid_arguments", "value does not fit " + key};
    object.properties[name] = value;
  }
}

// The object the arguments describe, with its members and children; nothing stays when any
// part of it is refused.
FakeObject& create_tree(FakeProject& project, const FakeObject& parent, const json& description,
                        const std::string& onNameConflict) {
  if (!description.is_object()) throw WaapiFailure{"ak.wwise.invalid_arguments", "an object is a map"};
  FakeObject& object = create_one(project, parent, required_text(description, "type"),
                                  required_text(description, "name"), onNameConflict);
  // A copy of the id is kept because object is a reference into the project that remove erases.
  const std::string id = object.id;
  try {
    apply_members(project, object, description);
    auto children = description.find("children");
    if (children != description.end()) {
      if (!children->is_array()) throw WaapiFailure{"ak.wwise.invalid_arguments", "children is an array"};
      // Each child reads its own onNameConflict, "fail" by default, not the rule of its parent; a
      // failing child has already rolled itself back before the throw reaches here.
      for (const auto& child : *children) create_tree(project, object, child, child.value("onNameConflict", "fail"));
    }
  } catch (...) {
    // Removing the new object also removes every child created under it so far; the rethrow keeps
    // the original WaapiFailure.
    project.remove(id);
    throw;
  }
  return object;
}

std::string name_conflict_rule(const json& args) {
  const std::string rule = args.value("onNameConflict", "fail");
  if (rule != "fail" && rule != "rename") {
    throw WaapiFailure{"ak.wwise.invalid_arguments", "onNameConflict '" + rule + "' is not served by the fake"};
  }
  return rule;
}

bool is_wav_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  // A file shorter than twelve bytes fails; otherwise "RIFF" must open it and "WAVE" follow at
  // offset 8, and the four size bytes between them are not checked.
  return in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

// Walks "\A\<Type>B\..." from the root, creating each missing element of the type its
// "<Type>" prefix names; an existing element must be of that type. newTop receives the id of
// the first object created, if any.
FakeObject& object_at_path(FakeProject& project, const std::string& objectPath, std::string& newTop) {
  if (objectPath.empty() || objectPath[0] != '\\') {
    throw WaapiFailure{"ak.wwise.invalid_arguments", "objectPath must start at the root: " + objectPath};
  }
  FakeObject* at = project.find(project.root_id());
  std::string pathSoFar;
  size_t pos = 1;
  while (pos <= objectPath.size()) {
    size_t end = objectPath.find('\\', pos);
    if (end == std::string::npos) end = objectPath.size();
    std::string element = objectPath.substr(pos, end - pos);
    pos = end + 1;
    std::string type;
    if (!element.empty() && element[0] == '<') {
      const size_t close = element.find('>');
      if (close == std::string::npos) throw WaapiFailure{"ak.wwise.invalid_arguments", "bad element " + element};
      type = element.substr(1, close - 1);
      element.erase(0, close + 1);
    }
    pathSoFar += "\\" + element;
    FakeObject* next = project.find(pathSoFar);
    if (next == nullptr) {
      if (type.empty()) throw WaapiFailure{"ak.wwise.invalid_arguments", "no object and no type for " + pathSoFar};
      // Example: "\Actor-Mixer Hierarchy\Default Work Unit\<Sound>Boom" finds the first two
      // elements and creates Boom as a Sound under the work unit, through the same type and parent
      // checks as object.create.
      next = &create_one(project, *at, type, element, "fail");
      // Only the first object made is kept: every later one lies beneath it, so removing it undoes
      // the whole path.
      if (newTop.empty()) newTop = next->id;
    } else if (!type.empty() && next->type != type) {
      throw WaapiFailure{"ak.wwise.invalid_arguments", pathSoFar + " is no " + type};
    }
    at = next;
  }
  return *at;
}

std::string originals_path(const FakeProject& project, const std::string& language, const std::string& subFolder,
                           const std::string& audioFile) {
  namespace fs = std::filesystem;
  // Example: with the project file at "/projects/FernDemo/FernDemo.wproj", English(US), no sub
  // folder and "/tmp/hi.wav", the result is
  // "/projects/FernDemo/Originals/Voices/English(US)/hi.wav"; SFX files go under "Originals/SFX",
  // and only the file name of audioFile is kept.
  fs::path at = fs::path(project.by_id(project.root_id())->filePath).parent_path() / "Originals";
  at = language == "SFX" ? at / "SFX" : at / "Voices" / language;
  if (!subFolder.empty()) at /= subFolder;
  return (at / fs::path(audioFile).filename()).string();
}

// One entry of "imports": the Sound at objectPath (made when missing) gets an audio source of
// the file in the import language, replacing one of the same name and language.
FakeObject& import_one(FakeProject& project, const json& entry) {
  if (!entry.is_object()) throw WaapiFailure{"ak.wwise.invalid_arguments", "an import is a map"};
  const std::string audioFile = required_text(entry, "audioFile");
  if (!is_wav_file(audioFile)) throw WaapiFailure{"ak.wwise.invalid_file", "no WAV file at " + audioFile};
  const std::string language = required_text(entry, "importLanguage");
  // The language "SFX" marks a non-voice import; any other must be one of the project's languages.
  const bool voice = language != "SFX";
  const auto& languages = project.languages();
  if (voice && std::find(languages.begin(), languages.end(), language) == languages.end()) {
    throw WaapiFailure{"ak.wwise.invalid_language", "no language " + language};
  }
  const std::string subFolder = entry.contains("originalsSubFolder") ? required_text(entry, "originalsSubFolder") : "";

  std::string newTop;
  try {
    FakeObject& sound = object_at_path(project, required_text(entry, "objectPath"), newTop);
    if (sound.type != "Sound") throw WaapiFailure{"ak.wwise.invalid_arguments", "audio goes into a Sound"};
    // A Sound made by this import takes IsVoice from its language; an existing one must already
    // match, a missing IsVoice counting as false. Example: an SFX import into the voice Hello is
    // refused, as is an English(US) import into Goodbye.
    if (!newTop.empty()) sound.properties["IsVoice"] = voice;  // made just now, for this import
    if (sound.properties.value("IsVoice", false) != voice) {
      throw WaapiFailure{"ak.wwise.invalid_language", language + " does not fit " + sound.name};
    }
    const std::string stem = std::filesystem::path(audioFile).stem().string();
    FakeObject* source = nullptr;
    for (const auto& childId : sound.children) {
      FakeObject* child = project.find(childId);
      // A source is reused when its name equals the file's stem ignoring case and its language
      // matches exactly; with several matches the last one wins.
      if (child->type == "AudioFileSource" && iequals(child->name, stem) && child->language == language) source = child;
    }
    if (source == nullptr) {
      FakeObject made;
      made.name = stem;
      made.type = "AudioFileSource";
      made.parent = sound.id;
      made.language = language;
      made.properties = {{"VolumeOffset", 0.0}};
      source = &project.add(std::move(made));
    }
    source->properties["originalFilePath"] = originals_path(project, language, subFolder, audioFile);
    return *source;
  } catch (...) {
    // Only objects this import made along the path are removed, together with anything added
    // beneath them.
    if (!newTop.empty()) project.remove(newTop);
    throw;
  }
}

}  // namespace

void install_create_procedures(FakeWaapiServer& server) {
  server.add_procedure("ak.wwise.core.object.create",
                       [](WaapiContext& c, const json& args, const json&) {
                         const FakeObject& parent = required_object(c, args, "parent");
                         // name_conflict_rule runs before create_tree starts, so an unknown rule
                         // is refused before anything is created.
                         const FakeObject& made = create_tree(c.project, parent, args, name_conflict_rule(args));
                         return std::optional<json>(json{{"id", made.id}, {"name", made.name}});
                       });

  server.add_procedure("ak.wwise.core.audio.import", [](WaapiContext& c, const json& args, const json& options) {
    const std::string operation = required_text(args, "importOperation");
    if (operation != "useExisting") {
      throw WaapiFailure{"ak.wwise.invalid_arguments", "importOperation '" + operation + "' is not served by the fake"};
    }
    auto imports = args.find("imports");
    if (imports == args.end() || !imports->is_array() || imports->empty()) {
      throw WaapiFailure{"ak.wwise.invalid_arguments", "imports must list at least one file"};
    }
    json objects = json::array();
    // Entries are imported in order, and each one's rollback covers only its own objects, so
    // earlier entries stay when a later one fails.
    for (const auto& entry : *imports) {
      const FakeObject& source = import_one(c.project, entry);
      // Each import adds two entries, built by return_entry with the caller's options: the Sound
      // holding the source, then the source.
      objects.push_back(return_entry(c, *c.project.by_id(source.parent), options));
      objects.push_back(return_entry(c, source, options));
    }
    json reply = json::object();
    reply["objects"] = std::move(objects);
    return std::optional<json>(std::move(reply));
  });
}

}  // namespace fern_test
