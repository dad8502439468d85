#pragma once
// qv_api::Wwise: the operations on the Wwise authoring application, over the one WAAPI
// connection of qv_waapi_client.
//
// Object arguments (itemID, destinationID, ...) name an object by its identifier (a GUID text
// in braces) or by its project path ("\Actor-Mixer Hierarchy\..."); they go to WAAPI as given.
// Failures: every operation clears the stored error code when it succeeds and stores its
// code when it fails. The five functions the host calls directly (Wwise_Connect,
// Wwise_Disconnect, Wwise_GetProjectName, Wwise_MoveObject, Wwise_SetName) then return 1;
// the others throw qv_error::CommonExeption on to their caller.
#include <string>
#include <vector>

#include "core/values/qv_WwiseObject.h"
#include "core/values/varType.h"

namespace qv_api {
namespace Wwise {

// The identifier with which WAAPI denotes "no object" in a reference property.
inline constexpr char NULL_GUID[] = "{00000000-0000-0000-0000-000000000000}";

// ---- the connection (host functions: 0 on success, 1 with the code stored) -------------
// Connects to the Wwise authoring application, dropping any earlier connection first.
// timeoutMs < 1 means 5000 ms. Codes: 35 no connection or no welcome, 36, 37 version query.
int Wwise_Connect(const char* address, int port, int timeoutMs);
int Wwise_Disconnect();
// Copies the name of the open Wwise project into the buffer (at most size - 1 bytes and a NUL).
int Wwise_GetProjectName(char* projNameOut, int projNameOut_sz);

// Numeric Wwise class identifiers, as "ak.wwise.core.object.getPropertyInfo" takes them.
enum class ClassID : int {
  Action = 327696,  // event actions
};

// ---- object property reads (failures thrown) ---------------------------------------------
// One property (or return expression) of the object. int, double, bool or text; a reference
// gives the referenced object's identifier, a reference to nothing and every other kind the
// null void*. The "language" option is sent only when language is not empty.
// Codes: 39 empty propertyName or no such property, 38 no such object, 36, 37, 1.
int Wwise_GetProperty(std::string itemID, std::string propertyName, varType& value, std::string language);
// The same without a frame of their own (nothing stored or cleared here): 0 and value set
// when the property is a double, else 1 and value untouched.
int Wwise_GetProperty(std::string itemID, std::string propertyName, double& value, std::string language);
varType Wwise_GetProperty(std::string itemID, std::string propertyName, std::string language);
// The value when it holds T, else 0, false, 0.0 or the empty text.
template <class T>
T Wwise_GetProperty(std::string itemID, std::string propertyName, std::string language);
template <> int Wwise_GetProperty<int>(std::string, std::string, std::string);
template <> bool Wwise_GetProperty<bool>(std::string, std::string, std::string);
template <> double Wwise_GetProperty<double>(std::string, std::string, std::string);
template <> std::string Wwise_GetProperty<std::string>(std::string, std::string, std::string);

// Fills out with the fixed property list (identity, volumes, filters, delay, streaming flags,
// the output bus); ID is set to itemID first. 38 when no object matches.
int Wwise_GetPropertyList(std::string itemID, qv_object::qv_WwiseObject& out);
// Whether an object has that identifier or path. Not being connected throws (36).
bool Wwise_ExistsObject(std::string itemPath);
// The display name of an enumeration value of a property, or "" when none matches. Stores and
// clears nothing: failures (36, 37) reach the caller as thrown.
std::string Wwise_GetEnumName(ClassID classId, std::string propertyName, int value);

// ---- object edits -------------------------------------------------------------------------
// Host functions: 0, or 1 with the code stored (36, 37, 1). A move renames the object when
// the destination already has a child of its name.
int Wwise_MoveObject(const char* itemID, const char* destinationID);
int Wwise_SetName(const char* itemID, const char* name);
// Failures thrown. The value goes as Int32, Real64, bool or text; every pointer alternative
// (the null void* too) as the bool "pointer is not null".
int Wwise_SetProperty(std::string itemID, std::string propertyName, varType value);
// Sets the reference to refItemID, or to no object when refItemID is empty.
// 39 empty propertyName, 48 itemID or a given refItemID names no object.
void Wwise_SetReference(std::string itemID, std::string propertyName, std::string refItemID);
// 48 when itemID names no object.
void Wwise_DeleteObject(std::string itemID);

// ---- selection and sound search (failures thrown) ----------------------------------------
// Appends the objects selected in the authoring application (ID, Name, Type, Path, ParentID,
// ParentName) to out; count becomes out's size. 38 when the answer carried no result.
int Wwise_GetSelectedObjectList(std::vector<qv_object::qv_WwiseObject>& out, int& count);
// Appends the Sound objects below parentID (anywhere when empty) whose name equals name, or
// contains it when isPartialMatch (any name when empty), with ID, Name and Path.
int Wwise_SearchSoundItemFromName(std::string parentID, std::string name, bool isPartialMatch,
                                  std::vector<qv_object::qv_WwiseObject>& out);

}  // namespace Wwise
}  // namespace qv_api

#include "wwise/Wwise_hierarchy.h"
#include "wwise/Wwise_create.h"
#include "wwise/Wwise_switch_state.h"
