// The game-shaped fixture project (see game_project.h). Reals keep a fraction so they go out
// as reals, as Wwise sends real-valued properties; the one integer VolumeOffset is on purpose.
#include "testing/waapi/game_project.h"

namespace fern_test {

namespace {

using nlohmann::json;
using namespace game;

// Builds one object in the shape the fake server's object list takes. id, name, type and parent
// are always set, and "properties" and "references" are added only when non-empty, so plain
// folders and work units carry neither key.
json object(const char* id, const char* name, const char* type, const char* parent, json properties = json::object(),
            json references = json::object()) {
  json o = {{"id", id}, {"name", name}, {"type", type}, {"parent", parent}};
  if (!properties.empty()) o["properties"] = std::move(properties);
  if (!references.empty()) o["references"] = std::move(references);
  return o;
}

// Builds a Bus or AuxBus with its three volume properties. References are optional; in this
// project only the Footsteps bus uses them, for its auxiliary send to Room Verb.
json bus(const char* id, const char* name, const char* type, const char* parent, double volume, double busVolume,
         double outputBusVolume, json references = json::object()) {
  return object(id, name, type, parent,
                {{"Volume", volume}, {"BusVolume", busVolume}, {"OutputBusVolume", outputBusVolume}},
                std::move(references));
}

// Actor-mixers carry Volume and MakeUpGain and never references.
json actor_mixer(const char* id, const char* name, const char* parent, double volume, double makeUpGain) {
  return object(id, name, "ActorMixer", parent, {{"Volume", volume}, {"MakeUpGain", makeUpGain}});
}

// Builds a Sound. extraProperties are merged over the two base properties with update, so a new
// key such as UserAuxSendVolume0 is added, and a repeated Volume or MakeUpGain would replace the
// base value.
json sound(const char* id, const char* name, const char* parent, double volume, double makeUpGain, json references,
           json extraProperties = json::object()) {
  json properties = {{"Volume", volume}, {"MakeUpGain", makeUpGain}};
  properties.update(extraProperties);
  return object(id, name, "Sound", parent, std::move(properties), std::move(references));
}

// language "" leaves the source without one (a source plug-in).
json source(const char* id, const char* name, const char* type, const char* parent, const char* language,
            json volumeOffset) {
  // VolumeOffset is taken as json rather than double so the literal passed in keeps its type: 2
  // stays an integer, while 0.0 or -1.5 go out as reals.
  json o = object(id, name, type, parent, {{"VolumeOffset", std::move(volumeOffset)}});
  // Only the first character is tested, so an empty language text leaves the "language" key out
  // entirely.
  if (*language != '\0') o["language"] = language;
  return o;
}

json build() {
  // Gunshot is the one Sound whose output bus (Weapons) and auxiliary send (Slapback) both sit
  // under SFX. Wind uses send slots 0 and 2 with slot 1 left empty. Each object's parent appears
  // earlier in the list.
  json objects = json::array({
      object(kMasterMixerFolder, "Master-Mixer Hierarchy", "Folder", "\\"),
      object(kBusWorkUnit, "Default Work Unit", "WorkUnit", kMasterMixerFolder),
      bus(kMasterAudioBus, "Master Audio Bus", "Bus", kBusWorkUnit, 0.0, 0.0, 0.0),
      bus(kVoBus, "VO", "Bus", kMasterAudioBus, -2.0, 0.0, -1.0),
      bus(kSfxBus, "SFX", "Bus", kMasterAudioBus, -1.0, 0.5, 0.0),
      bus(kWeaponsBus, "Weapons", "Bus", kSfxBus, -0.5, 0.0, -0.25),
      bus(kFootstepsBus, "Footsteps", "Bus", kSfxBus, -1.5, 0.0, 0.0, {{"UserAuxSend0", kRoomVerb}}),
      bus(kSlapback, "Slapback", "AuxBus", kSfxBus, -4.0, 0.0, 0.0),
      bus(kEnvironmentsBus, "Environments", "Bus", kMasterAudioBus, -3.0, 0.0, 0.0),
      bus(kRoomVerb, "Room Verb", "AuxBus", kEnvironmentsBus, -6.0, 0.0, 0.0),
      bus(kTailVerb, "Tail Verb", "AuxBus", kEnvironmentsBus, -9.0, 0.0, 0.0),

      object(kActorMixerFolder, "Actor-Mixer Hierarchy", "Folder", "\\"),
      object(kDefaultWorkUnit, "Default Work Unit", "WorkUnit", kActorMixerFolder),
      actor_mixer(kDialogue, "Dialogue", kDefaultWorkUnit, -6.0, 0.0),
      sound(kVoGreeting, "VO_Greeting", kDialogue, -3.0, 2.0, {{"OutputBus", kVoBus}}),
      source(kVoGreetingEnA, "VO_Greeting_EN_A", "AudioFileSource", kVoGreeting, "English(US)", -1.5),
      source(kVoGreetingEnB, "VO_Greeting_EN_B", "AudioFileSource", kVoGreeting, "English(US)", 0.5),
      source(kVoGreetingJa, "VO_Greeting_JA", "AudioFileSource", kVoGreeting, "Japanese", 4.0),

      object(kGameplayWorkUnit, "Gameplay", "WorkUnit", kActorMixerFolder),
      actor_mixer(kGameplaySfx, "Gameplay SFX", kGameplayWorkUnit, -1.0, 0.5),
      object(kCombatFolder, "Combat", "Folder", kGameplaySfx),
      actor_mixer(kFirearms, "Firearms", kCombatFolder, -2.0, 1.0),
      actor_mixer(kPistol, "Pistol", kFirearms, 0.5, 0.0),
      sound(kGunshot, "Gunshot", kPistol, -1.0, 0.0, {{"OutputBus", kWeaponsBus}, {"UserAuxSend0", kSlapback}},
            {{"UserAuxSendVolume0", -3.0}}),
      source(kGunshotSource, "Gunshot", "AudioFileSource", kGunshot, "SFX", 0.25),

      actor_mixer(kFoley, "Foley", kGameplaySfx, -3.0, 0.0),
      sound(kFootstepGrass, "Footstep_Grass", kFoley, -2.0, 0.0, {{"OutputBus", kFootstepsBus}}),
      source(kFootstepGrassSource, "Footstep_Grass", "AudioFileSource", kFootstepGrass, "SFX", -0.5),
      source(kFootstepGrassLayer, "Footstep_Grass_Layer", "SourcePlugin", kFootstepGrass, "", 1.0),
      sound(kFootstepStone, "Footstep_Stone", kFoley, -2.0, 0.0, {{"OutputBus", kFootstepsBus}}),
      source(kFootstepStoneSource, "Footstep_Stone", "AudioFileSource", kFootstepStone, "SFX", 2),

      actor_mixer(kAmbience, "Ambience", kGameplaySfx, -2.0, 0.0),
      sound(kWind, "Wind", kAmbience, -4.0, 0.0,
            {{"OutputBus", kEnvironmentsBus}, {"UserAuxSend0", kRoomVerb}, {"UserAuxSend2", kTailVerb}},
            {{"UserAuxSendVolume0", -6.0}, {"UserAuxSendVolume2", -12.0}}),
      source(kWindSource, "Wind", "AudioFileSource", kWind, "SFX", 0.0),
  });
  // The document holds the project's name and id, the three language names that the sources use,
  // and the object list.
  return json{{"project", {{"name", kProjectName}, {"id", kProject}}},
              {"languages", {"English(US)", "Japanese", "SFX"}},
              {"objects", std::move(objects)}};
}

}  // namespace

// The function-local static is built on the first call only, and initialising it is thread-safe
// under the language rules. Every caller gets a reference to the same constant object.
const nlohmann::json& game_project() {
  static const nlohmann::json project = build();
  return project;
}

}  // namespace fern_test
