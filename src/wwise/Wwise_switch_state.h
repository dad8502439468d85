#pragma once
// qv_api::Wwise: switch and state sets, switch assignment, and the state modifications read
// from work-unit files. Included by wwise/Wwise.h; the failure rules there hold here too.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

#include "core/values/qv_WwiseObject.h"
#include "core/values/qv_WwiseState.h"

// The work-unit helpers take DOM nodes of the XML helpers (core/utility/xml_utility.h);
// declared here so that every user of the Wwise operations does not compile the whole DOM.
XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace qv_api {
namespace Wwise {

// ---- switch and state sets (failures thrown) ---------------------------------------------
// Group and member records carry ID, Name and Path. When several groups share the name, the
// first the authoring application lists is taken.

// Overwrites ID, Name and Path of switchGroupOut (its other fields stay), appends the switches
// to switchListOut and sets switchCountOut to switchListOut's size. 38 when no switch group
// has that name.
int Wwise_GetSwitchSet(std::string switchGroupName, qv_object::qv_WwiseObject& switchGroupOut,
                       std::vector<qv_object::qv_WwiseObject>& switchListOut, int& switchCountOut);

using StateSet =
    std::pair<std::shared_ptr<qv_object::qv_WwiseObject>, std::shared_ptr<std::vector<qv_object::qv_WwiseObject>>>;
// The state group and its states (never null pointers). ignoreNone leaves out a state named
// exactly "None". 48 when no state group has that name.
StateSet Wwise_GetStateSet(std::string stateGroupName, bool ignoreNone);

// Assigns a child of a switch container to a switch or state: binds the container to the
// switch's or state's group (every time), adds the assignment unless it exists, and with
// isDefault makes the switch or state the container's default. Either object may be given by
// identifier or path. 48 either names no object, 59 the child's parent is no switch
// container, 58 the target is no switch or state.
void Wwise_AssignToSwitch(std::string assignedItemID, std::string switchOrStateID, bool isDefault);

// ---- state modifications from work-unit files (failures thrown) -------------------------
// Per state group the object follows (in file order, limited to targetStateGroup when that is
// not empty): the group's ID and Name, and the states the object changes, in the order the
// authoring application lists them, each with its changed properties (limited to
// targetPropertyList when that is not empty). Only the object's own state information counts,
// never that of the objects below it.

// Finds the object's work-unit file from the path the authoring application reports for it.
std::shared_ptr<std::vector<qv_object::qv_WwiseStateGroup>> Wwise_GetStateModification(
    std::string itemID, std::vector<std::string> targetStateGroup, std::vector<std::string> targetPropertyList);
// 43 nothing at the file path, 49 the file holds no work units or the finder failed, 48 a
// state group of the file is not in the project, 1 a path to something other than a file, a
// file that cannot be read as XML or a property value that is no number where one is needed.
std::shared_ptr<std::vector<qv_object::qv_WwiseStateGroup>> Wwise_GetStateModificationFromFile(
    std::string itemID, std::string whorkUnitFilePath, std::vector<std::string> targetStateGroup,
    std::vector<std::string> targetPropertyList);

// The element of the object at objectPath ("\<hierarchy>\[folders\]<work unit>\<names>...")
// in a work-unit document, or null when the file does not hold it. Throws 49 when the
// document is no work unit or holds no "AudioObjects".
xercesc::DOMElement* GetElement_ByWorkUnitPath_ActorMixer(xercesc::DOMElement* documentElement, std::string objectPath);

// Appends a "Property" element (Name, Type, Value) to the owner's "PropertyList" (made when
// it has none) for each property cell of the state that is set, and makes sure `other` has a
// "Property" child of that name. Writes no file.
void SetStatePropertyList(xercesc::DOMDocument* document, xercesc::DOMElement* owner, xercesc::DOMElement* other,
                          qv_object::qv_WwiseState& state);

}  // namespace Wwise
}  // namespace qv_api
