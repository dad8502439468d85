#pragma once
// A project with switch and state groups, switch containers and work units stored at
// Windows-style paths (as Wwise on this platform reports them), for the switch, state and
// work-unit tests. Load it with FakeWaapiServer::load_project(switch_state_project()).
#include <nlohmann/json.hpp>

namespace fern_test {

const nlohmann::json& switch_state_project();

namespace switch_state {

// Work units of the Actor-Mixer Hierarchy. Their files ("Y:" is the user's home folder, "Z:"
// the file-system root): Default Work Unit and Hero (in the folder Characters) under
// Y:\fern\Actor-Mixer Hierarchy\, Shared at Z:\Volumes\Data\fern\Shared.wwu, and Loose at a
// path without drive or folder ("Loose.wwu").
inline constexpr char kDefaultWorkUnit[] = "{A1000000-0000-0000-0000-000000000011}";
inline constexpr char kHeroWorkUnit[] = "{A1000000-0000-0000-0000-000000000013}";

// In Default Work Unit.
inline constexpr char kVoices[] = "{F1000000-0000-0000-0000-000000000001}";      // actor-mixer
inline constexpr char kHello[] = "{F1000000-0000-0000-0000-000000000002}";       // Sound under Voices
inline constexpr char kFootsteps[] = "{F1000000-0000-0000-0000-000000000003}";   // switch container on Surface
inline constexpr char kGrassStep[] = "{F1000000-0000-0000-0000-000000000004}";   // assigned to Grass
inline constexpr char kStoneStep[] = "{F1000000-0000-0000-0000-000000000005}";   // not assigned
inline constexpr char kAmbience[] = "{F1000000-0000-0000-0000-000000000006}";    // switch container, no group
inline constexpr char kRainLoop[] = "{F1000000-0000-0000-0000-000000000007}";    // Sound under Ambience
// In the other work units.
inline constexpr char kHeroVoice[] = "{F1000000-0000-0000-0000-000000000008}";   // Characters\Hero
inline constexpr char kSharedSound[] = "{F1000000-0000-0000-0000-000000000009}"; // Shared
inline constexpr char kLooseSound[] = "{F1000000-0000-0000-0000-00000000000A}";  // Loose

// Switch groups: two named "Surface" (in different work units) and one without switches.
inline constexpr char kSurface[] = "{F2000000-0000-0000-0000-000000000001}";
inline constexpr char kGrass[] = "{F2000000-0000-0000-0000-000000000002}";
inline constexpr char kStone[] = "{F2000000-0000-0000-0000-000000000003}";
inline constexpr char kOtherSurface[] = "{F2000000-0000-0000-0000-000000000004}";
inline constexpr char kDirt[] = "{F2000000-0000-0000-0000-000000000005}";
inline constexpr char kEmptySwitchGroup[] = "{F2000000-0000-0000-0000-000000000006}";

// State groups, each with its states in project order.
inline constexpr char kHealth[] = "{F3000000-0000-0000-0000-000000000001}";
inline constexpr char kHealthNone[] = "{F3000000-0000-0000-0000-000000000002}";
inline constexpr char kLow[] = "{F3000000-0000-0000-0000-000000000003}";
inline constexpr char kHigh[] = "{F3000000-0000-0000-0000-000000000004}";
inline constexpr char kMood[] = "{F3000000-0000-0000-0000-000000000005}";   // "None", "none", "None ", "Calm"
inline constexpr char kMoodNone[] = "{F3000000-0000-0000-0000-000000000006}";
inline constexpr char kMoodLowerNone[] = "{F3000000-0000-0000-0000-000000000007}";
inline constexpr char kMoodNoneBlank[] = "{F3000000-0000-0000-0000-000000000008}";
inline constexpr char kCalm[] = "{F3000000-0000-0000-0000-000000000009}";
inline constexpr char kWeather[] = "{F3000000-0000-0000-0000-00000000000A}";
inline constexpr char kRain[] = "{F3000000-0000-0000-0000-00000000000C}";
inline constexpr char kSun[] = "{F3000000-0000-0000-0000-00000000000D}";
inline constexpr char kQuiet[] = "{F3000000-0000-0000-0000-00000000000E}";  // no states

}  // namespace switch_state
}  // namespace fern_test
