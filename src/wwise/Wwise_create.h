#pragma once
// qv_api::Wwise: Creation of work units, folders, actor-mixers, containers, events and their actions, Sounds, and audio import.
// Included by wwise/Wwise.h; the failure rules there hold here too.
//
// Every creating operation answers with a fresh record holding only ID, Name and Path of the
// new object, as the authoring application reports them (Name is the name after a rename on a
// conflict). The pointer is never null; failures are thrown. Nothing is undone: an object
// created before a later step fails stays in the project.
#include <memory>
#include <string>
#include <vector>

#include "core/values/qv_WwiseObject.h"

namespace qv_api {
namespace Wwise {

// The container codes of Wwise_CreateContainer (the script front ends publish them too).
enum class Wwise_ContainerType : int { Random = 0, Sequence = 1, Switch = 2, Blend = 3 };

// The kind of Sound Wwise_CreateSound makes: only Voice (1) counts as a voice, every other
// value as SFX.
enum class Wwise_SoundType : int { SFX = 0, Voice = 1 };

// ---- objects and events ----------------------------------------------------------------------
// An empty parentItemID or name takes the operation's default ("\Actor-Mixer Hierarchy" and
// "New Work Unit"; "\Actor-Mixer Hierarchy\Default Work Unit" and "New Virtual Folder" /
// "New Actor-Mixer"). Codes: 48 no such parent, 45 the creation or the read-back failed,
// 36, 37 the existence check, 1.
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateWorkUnit(std::string parentItemID, std::string name);
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateVirtualFolder(std::string parentItemID, std::string name);
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateActorMixer(std::string parentItemID, std::string name);
// Any WAAPI type, parent and name exactly as given (no defaults). Codes as above.
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateObject(std::string parentItemID, std::string name,
                                                               std::string type);
// A container of the kind the code names (Wwise_ContainerType), under parentItemID or the
// actor-mixer default work unit, named after its kind when name is empty. No existence check:
// a missing parent is WAAPI's refusal. Codes: 23 unknown code (nothing sent), 36, 37, 1.
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateContainer(std::string parentItemID, int type,
                                                                  std::string name);
// An event under parentItemID (default "\Events\Default Work Unit"), holding one action of
// actionType on targetItemID when actionType is 1 or more. An empty name is built from the
// action's display name and the target's name ("Play_Foot_Step"), or is "New_Event" without
// an action; blanks of every name become "_". Codes: 48 no such parent or target, 45, 36,
// 37, 38, 39, 1.
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateEvent(std::string parentItemID, std::string name,
                                                              int actionType, std::string targetItemID);
// One more action in an existing event. Codes: 48 no such event, 65 not an event or no such
// target, 23 actionType below 1, 45, 36, 37, 38, 39, 1.
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_AddActionToEvent(std::string eventItemID, int actionType,
                                                                    std::string targetItemID);

// ---- Sounds and audio import -------------------------------------------------------------------
// Creates a Sound under parentItemID (no default, no existence check), named itemName, else
// after the source file, else "New Sound SFX" / "New Sound Voice", then imports sourcePath
// into it. Codes: 45 the creation failed, the codes of Wwise_ImportAudioFile, 36, 37 (also a
// failed read-back), 38, 39, 1.
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateSound(std::string parentItemID, std::string sourcePath,
                                                              std::string itemName, Wwise_SoundType kind,
                                                              std::string language, std::string subFolder);
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateSoundSFX(std::string parentItemID, std::string sourcePath,
                                                                 std::string itemName, std::string subFolder);
std::shared_ptr<qv_object::qv_WwiseObject> Wwise_CreateSoundVoice(std::string parentItemID, std::string sourcePath,
                                                                   std::string itemName, std::string language,
                                                                   std::string subFolder);
// Imports the audio file into the Sound itemID, below subFolder of the originals: as SFX for
// an SFX Sound (language ignored), else in language or, when empty, the project's default
// language. Codes: 47 not a Sound, 43 the file is no regular file, 46 the import failed,
// 36, 37, 38, 39, 1 (a property of an unexpected kind).
void Wwise_ImportAudioFile(std::string itemID, std::string sourcePath, std::string language, std::string subFolder);

}  // namespace Wwise
}  // namespace qv_api
