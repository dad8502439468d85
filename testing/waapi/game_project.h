#pragma once
// A project shaped like a game's (game_project.cpp), for the hierarchy and volume tests: a
// dialogue line with voice sources in two languages; weapon, foley and ambience sounds with SFX
// sources several actor-mixer levels deep (with work units and a virtual folder between them);
// a bus tree where a bus is reached along two routes (a Sound's output bus and its auxiliary
// send share the parent bus "SFX"), a bus with an auxiliary send of its own, and reverbs under
// an "Environments" bus. Load it with FakeWaapiServer::load_project(game_project()).
//
//   Master-Mixer Hierarchy / Default Work Unit / Master Audio Bus
//     VO                       (output of VO_Greeting)
//     SFX / Weapons            (output of Gunshot)
//         / Footsteps          (output of the footsteps; sends to Room Verb)
//         / Slapback (aux)     (Gunshot's send 0)
//     Environments / Room Verb, Tail Verb (aux; Wind's sends 0 and 2)
//   Actor-Mixer Hierarchy / Default Work Unit / Dialogue / VO_Greeting (EN, EN, JA sources)
//                         / Gameplay (work unit) / Gameplay SFX / Combat (folder) / Firearms / Pistol / Gunshot
//                                                             / Foley / Footstep_Grass, Footstep_Stone
//                                                             / Ambience / Wind
#include <nlohmann/json.hpp>

namespace fern_test {

const nlohmann::json& game_project();

namespace game {

inline constexpr char kProjectName[] = "FernGame";
inline constexpr char kProject[] = "{6E000000-0000-0000-0000-000000000001}";

// Folders and work units.
inline constexpr char kMasterMixerFolder[] = "{6F000000-0000-0000-0000-000000000001}";
inline constexpr char kBusWorkUnit[] = "{6F000000-0000-0000-0000-000000000002}";
inline constexpr char kActorMixerFolder[] = "{6F000000-0000-0000-0000-000000000003}";
inline constexpr char kDefaultWorkUnit[] = "{6F000000-0000-0000-0000-000000000004}";
inline constexpr char kGameplayWorkUnit[] = "{6F000000-0000-0000-0000-000000000005}";
inline constexpr char kCombatFolder[] = "{6F000000-0000-0000-0000-000000000006}";

// Buses (Volume, BusVolume, OutputBusVolume in dB).
inline constexpr char kMasterAudioBus[] = "{6B000000-0000-0000-0000-000000000001}";  // 0, 0, 0
inline constexpr char kVoBus[] = "{6B000000-0000-0000-0000-000000000002}";           // -2, 0, -1
inline constexpr char kSfxBus[] = "{6B000000-0000-0000-0000-000000000003}";          // -1, 0.5, 0
inline constexpr char kWeaponsBus[] = "{6B000000-0000-0000-0000-000000000004}";      // -0.5, 0, -0.25
inline constexpr char kFootstepsBus[] = "{6B000000-0000-0000-0000-000000000005}";    // -1.5, 0, 0
inline constexpr char kSlapback[] = "{6B000000-0000-0000-0000-000000000006}";        // -4, 0, 0
inline constexpr char kEnvironmentsBus[] = "{6B000000-0000-0000-0000-000000000007}"; // -3, 0, 0
inline constexpr char kRoomVerb[] = "{6B000000-0000-0000-0000-000000000008}";        // -6, 0, 0
inline constexpr char kTailVerb[] = "{6B000000-0000-0000-0000-000000000009}";        // -9, 0, 0

// Actor-mixers (Volume, MakeUpGain).
inline constexpr char kDialogue[] = "{6A000000-0000-0000-0000-000000000001}";     // -6, 0
inline constexpr char kGameplaySfx[] = "{6A000000-0000-0000-0000-000000000002}";  // -1, 0.5
inline constexpr char kFirearms[] = "{6A000000-0000-0000-0000-000000000003}";     // -2, 1
inline constexpr char kPistol[] = "{6A000000-0000-0000-0000-000000000004}";       // 0.5, 0
inline constexpr char kFoley[] = "{6A000000-0000-0000-0000-000000000005}";        // -3, 0
inline constexpr char kAmbience[] = "{6A000000-0000-0000-0000-000000000006}";     // -2, 0

// Sounds (Volume, MakeUpGain) and their sources (language, VolumeOffset).
inline constexpr char kVoGreeting[] = "{65000000-0000-0000-0000-000000000001}";      // -3, 2
inline constexpr char kVoGreetingEnA[] = "{5C000000-0000-0000-0000-000000000001}";   // English(US), -1.5
inline constexpr char kVoGreetingEnB[] = "{5C000000-0000-0000-0000-000000000002}";   // English(US), 0.5
inline constexpr char kVoGreetingJa[] = "{5C000000-0000-0000-0000-000000000003}";    // Japanese, 4
inline constexpr char kGunshot[] = "{65000000-0000-0000-0000-000000000002}";         // -1, 0
inline constexpr char kGunshotSource[] = "{5C000000-0000-0000-0000-000000000004}";   // SFX, 0.25
inline constexpr char kFootstepGrass[] = "{65000000-0000-0000-0000-000000000003}";   // -2, 0
inline constexpr char kFootstepGrassSource[] = "{5C000000-0000-0000-0000-000000000005}";  // SFX, -0.5
inline constexpr char kFootstepGrassLayer[] = "{5C000000-0000-0000-0000-000000000006}";   // plug-in, none, 1
inline constexpr char kFootstepStone[] = "{65000000-0000-0000-0000-000000000004}";   // -2, 0
inline constexpr char kFootstepStoneSource[] = "{5C000000-0000-0000-0000-000000000007}";  // SFX, integer 2
inline constexpr char kWind[] = "{65000000-0000-0000-0000-000000000005}";            // -4, 0
inline constexpr char kWindSource[] = "{5C000000-0000-0000-0000-000000000008}";      // SFX, 0

}  // namespace game
}  // namespace fern_test
