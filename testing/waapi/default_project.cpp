// The project every test starts from (FakeWaapiServer::reset). Reals are written with a
// fraction so they stay reals on the wire, as Wwise sends real-valued properties.
#include "testing/waapi/fake_waapi_server.h"

namespace fern_test {

// Returns a reference to one parsed document shared by every caller; the reference is const, so
// any change to the project has to be made on a copy. The objects are listed so that each parent
// comes before its children, because FakeProject::load resolves every "parent" against the objects
// already loaded and throws on one it cannot find. The four hierarchy folders have no "parent", so
// load puts them directly under the project root, where parent_kind in the create procedures
// treats them as categories.
const nlohmann::json& FakeWaapiServer::default_project() {
  // A function-local static is initialized once, on the first call, and C++ makes that
  // initialization thread-safe; a parse error would throw from that first call. The fixture has no
  // "defaultLanguage", so load gives the project the "DefaultLanguage" "English(US)", the first of
  // its languages. Ids are written in upper case, the key form load produces with upper_ascii. Two
  // Sounds are named "Hello", one under Voices and one under Steps, so path lookups reach each one
  // separately while their names alone do not tell them apart.
  static const nlohmann::json project = nlohmann::json::parse(R"JSON(
{
  "project": {"name": "FernDemo", "id": "{A0000000-0000-0000-0000-000000000001}",
              "filePath": "/projects/FernDemo/FernDemo.wproj"},
  "languages": ["English(US)", "Japanese"],
  "objects": [
    {"id": "{A0000000-0000-0000-0000-000000000010}", "name": "Master-Mixer Hierarchy", "type": "Folder"},
    {"id": "{A0000000-0000-0000-0000-000000000011}", "name": "Default Work Unit", "type": "WorkUnit",
     "parent": "{A0000000-0000-0000-0000-000000000010}",
     "filePath": "/projects/FernDemo/Master-Mixer Hierarchy/Default Work Unit.wwu"},
    {"id": "{B0000000-0000-0000-0000-000000000001}", "name": "Master Audio Bus", "type": "Bus",
     "parent": "{A0000000-0000-0000-0000-000000000011}",
     "properties": {"Volume": 0.0, "BusVolume": -1.5}},
    {"id": "{B0000000-0000-0000-0000-000000000002}", "name": "SFX Bus", "type": "Bus",
     "parent": "{B0000000-0000-0000-0000-000000000001}",
     "properties": {"Volume": -2.0, "BusVolume": -6.0, "OutputBusVolume": 0.0}},
    {"id": "{B0000000-0000-0000-0000-000000000003}", "name": "Reverb", "type": "AuxBus",
     "parent": "{B0000000-0000-0000-0000-000000000001}",
     "properties": {"Volume": -4.0, "BusVolume": 0.0}},

    {"id": "{A0000000-0000-0000-0000-000000000020}", "name": "Actor-Mixer Hierarchy", "type": "Folder"},
    {"id": "{A0000000-0000-0000-0000-000000000021}", "name": "Default Work Unit", "type": "WorkUnit",
     "parent": "{A0000000-0000-0000-0000-000000000020}",
     "filePath": "/projects/FernDemo/Actor-Mixer Hierarchy/Default Work Unit.wwu"},
    {"id": "{C0000000-0000-0000-0000-000000000001}", "name": "Voices", "type": "ActorMixer",
     "parent": "{A0000000-0000-0000-0000-000000000021}",
     "properties": {"Volume": -2.0, "MakeUpGain": 0.0, "Pitch": 0},
     "references": {"OutputBus": "{B0000000-0000-0000-0000-000000000002}"}},
    {"id": "{C0000000-0000-0000-0000-000000000002}", "name": "Hello", "type": "Sound",
     "parent": "{C0000000-0000-0000-0000-000000000001}",
     "properties": {"Volume": -3.5, "Pitch": 100, "Lowpass": 10, "Highpass": 5, "MakeUpGain": 1.5,
                    "OutputBusVolume": -1.0, "OutputBusLowpass": 0, "OutputBusHighpass": 0,
                    "InitialDelay": 0.25, "IsStreamingEnabled": true, "IsNonCachable": false,
                    "IsZeroLatency": true, "PreFetchLength": 400, "IsVoice": true, "Comment": null},
     "references": {"OutputBus": "{B0000000-0000-0000-0000-000000000002}",
                    "UserAuxSend0": "{B0000000-0000-0000-0000-000000000003}",
                    "Attenuation": "{00000000-0000-0000-0000-000000000000}"}},
    {"id": "{C0000000-0000-0000-0000-000000000003}", "name": "Hello", "type": "AudioFileSource",
     "parent": "{C0000000-0000-0000-0000-000000000002}", "language": "English(US)",
     "properties": {"VolumeOffset": -0.5}},
    {"id": "{C0000000-0000-0000-0000-000000000004}", "name": "Goodbye", "type": "Sound",
     "parent": "{C0000000-0000-0000-0000-000000000001}",
     "properties": {"Volume": 0.0, "Pitch": 0}},
    {"id": "{C0000000-0000-0000-0000-000000000005}", "name": "Hello_Long", "type": "Sound",
     "parent": "{C0000000-0000-0000-0000-000000000001}",
     "properties": {"Volume": -1.0}},
    {"id": "{C0000000-0000-0000-0000-000000000006}", "name": "Steps", "type": "ActorMixer",
     "parent": "{A0000000-0000-0000-0000-000000000021}",
     "properties": {"Volume": 0.0}},
    {"id": "{C0000000-0000-0000-0000-000000000007}", "name": "Footstep_01", "type": "Sound",
     "parent": "{C0000000-0000-0000-0000-000000000006}", "properties": {"Volume": -6.0}},
    {"id": "{C0000000-0000-0000-0000-000000000008}", "name": "Footstep_02", "type": "Sound",
     "parent": "{C0000000-0000-0000-0000-000000000006}", "properties": {"Volume": -6.0}},
    {"id": "{C0000000-0000-0000-0000-000000000009}", "name": "Hello", "type": "Sound",
     "parent": "{C0000000-0000-0000-0000-000000000006}", "properties": {"Volume": 0.0}},

    {"id": "{A0000000-0000-0000-0000-000000000030}", "name": "Events", "type": "Folder"},
    {"id": "{A0000000-0000-0000-0000-000000000031}", "name": "Default Work Unit", "type": "WorkUnit",
     "parent": "{A0000000-0000-0000-0000-000000000030}",
     "filePath": "/projects/FernDemo/Events/Default Work Unit.wwu"},
    {"id": "{D0000000-0000-0000-0000-000000000001}", "name": "Play_Hello", "type": "Event",
     "parent": "{A0000000-0000-0000-0000-000000000031}"},

    {"id": "{A0000000-0000-0000-0000-000000000040}", "name": "Switches", "type": "Folder"},
    {"id": "{A0000000-0000-0000-0000-000000000041}", "name": "Default Work Unit", "type": "WorkUnit",
     "parent": "{A0000000-0000-0000-0000-000000000040}",
     "filePath": "/projects/FernDemo/Switches/Default Work Unit.wwu"},
    {"id": "{E0000000-0000-0000-0000-000000000001}", "name": "Surface", "type": "SwitchGroup",
     "parent": "{A0000000-0000-0000-0000-000000000041}"},
    {"id": "{E0000000-0000-0000-0000-000000000002}", "name": "Grass", "type": "Switch",
     "parent": "{E0000000-0000-0000-0000-000000000001}"},
    {"id": "{E0000000-0000-0000-0000-000000000003}", "name": "Stone", "type": "Switch",
     "parent": "{E0000000-0000-0000-0000-000000000001}"}
  ]
}
)JSON");
  // Some entries exercise edge cases of the fake. The Hello Sound's "Attenuation" reference holds
  // the null GUID, which names no object, so accessor answers "Attenuation.id" with kNullGuid and
  // "Attenuation.name" with an empty name. Its "IsZeroLatency" is stored under the newer spelling,
  // which accessor serves under the older one for versions before 2022. It is a voice (IsVoice
  // true) with an English(US) source, so an "SFX" import into it is refused, while Goodbye, which
  // has no IsVoice, takes only SFX imports.
  return project;
}

}  // namespace fern_test
