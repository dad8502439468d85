#pragma once
// Identifiers of the objects in the fake server's default project (default_project.cpp), for
// tests and benchmarks that build their requests and expectations from them.
namespace fern_test::demo {

inline constexpr char kMasterAudioBus[] = "{B0000000-0000-0000-0000-000000000001}";
inline constexpr char kSfxBus[] = "{B0000000-0000-0000-0000-000000000002}";
inline constexpr char kReverb[] = "{B0000000-0000-0000-0000-000000000003}";

inline constexpr char kVoices[] = "{C0000000-0000-0000-0000-000000000001}";        // actor-mixer
inline constexpr char kHello[] = "{C0000000-0000-0000-0000-000000000002}";         // Sound under Voices
inline constexpr char kHelloSource[] = "{C0000000-0000-0000-0000-000000000003}";   // its English(US) source
inline constexpr char kGoodbye[] = "{C0000000-0000-0000-0000-000000000004}";       // Sound under Voices
inline constexpr char kHelloLong[] = "{C0000000-0000-0000-0000-000000000005}";     // Sound under Voices
inline constexpr char kSteps[] = "{C0000000-0000-0000-0000-000000000006}";         // actor-mixer
inline constexpr char kFootstep01[] = "{C0000000-0000-0000-0000-000000000007}";    // Sound under Steps
inline constexpr char kFootstep02[] = "{C0000000-0000-0000-0000-000000000008}";    // Sound under Steps
inline constexpr char kStepsHello[] = "{C0000000-0000-0000-0000-000000000009}";    // a second "Hello"

inline constexpr char kPlayHello[] = "{D0000000-0000-0000-0000-000000000001}";     // event
inline constexpr char kSurface[] = "{E0000000-0000-0000-0000-000000000001}";       // switch group
inline constexpr char kGrass[] = "{E0000000-0000-0000-0000-000000000002}";
inline constexpr char kStone[] = "{E0000000-0000-0000-0000-000000000003}";

// An identifier no object of the project has.
inline constexpr char kMissing[] = "{00000000-0000-0000-0000-0000000000AA}";

}  // namespace fern_test::demo
