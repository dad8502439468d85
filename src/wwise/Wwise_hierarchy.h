#pragma once
// qv_api::Wwise: The hierarchy reads (actor and bus ancestors, auxiliary sends, children, property lists) and the total volume of an object.
// Included by wwise/Wwise.h; the failure rules there hold here too.
//
// The lists are the caller's: the reads append to them in reply order and never clear them.
// Each entry is a fresh record with only the fields named below set.
#include <string>
#include <vector>

#include "core/values/qv_WwiseObject.h"

namespace qv_api {
namespace Wwise {

// The children of itemID (all descendants when isRecursive): ID, Name, Path, and Language
// when the entry is an audio source with a language. 40 for an empty itemID (nothing sent).
int Wwise_GetChildrenList(std::string itemID, bool isRecursive, std::vector<qv_object::qv_WwiseObject>& out);

// The ancestors of itemID, nearest first, with ID, Name, Volume and MakeUpGain; folders, work
// units and the ancestors named (exactly) in excludeList are left out, each on its own.
int Wwise_GetAllActorAncestorList(std::string itemID, std::vector<std::string>& excludeList,
                                  std::vector<qv_object::qv_WwiseObject>& out);

// Every bus the object's output bus and user auxiliary sends lead to, bus chain by bus chain
// (the bus, then its ancestors nearest first), following the sends of every bus met. A bus
// reached along two routes is listed once per route. A chain stops at the first bus named in
// excludeList (that bus and the rest of its chain are left out). Entries carry ID, Name, Type,
// Volume, BusVolume and OutputBusVolume. masterCountOut: how many chains reached
// "Master Audio Bus". Within one walk each bus's chain and sends are asked for once, however
// many routes reach it. Sends that lead back onto their own route would be followed forever,
// and sends that fan out level after level double the routes at each level: a walk that meets
// a send back onto its route, or lists more than 1000 entries (real routings list tens),
// fails with 1.
int Wwise_GetAllBusAncestorList(std::string itemID, std::vector<std::string>& excludeList,
                                std::vector<qv_object::qv_WwiseObject>& busListOut, int& masterCountOut);

// The set user auxiliary sends 0 to 3 of itemID, in send order, each with ID, Name and
// UserAuxSendVolume; numSendsOut becomes auxListOut's size. 38 when no object matches.
int Wwise_GetUserAuxSend(std::string itemID, std::vector<qv_object::qv_WwiseObject>& auxListOut, int& numSendsOut);

// The volume in dB that the project applies to itemID, rounded to two decimals: the
// VolumeOffset of its sources in `language` (an empty language means the sources of language
// "SFX" and those without one), its own Volume and MakeUpGain, those of its actor ancestors
// (but the ones named in actorExcludeList), and Volume, BusVolume and OutputBusVolume of every
// bus of the bus walk (cut at busExcludeList), plus the Volume of the first of busAdditions
// named like each bus entry. A source whose VolumeOffset is not a real adds nothing.
// Codes: 40 empty itemID, 38 no such object, 39 a source without VolumeOffset, 41 more than one
// chain reached "Master Audio Bus", 1 a send loop, 36, 37. On failure totalVolumeOut is
// undefined.
int Wwise_GetTotalVolume(std::string itemID, std::string language, std::vector<std::string>& busExcludeList,
                         std::vector<std::string>& actorExcludeList,
                         std::vector<qv_object::qv_WwiseObject>& busAdditions, double& totalVolumeOut);

}  // namespace Wwise
}  // namespace qv_api
