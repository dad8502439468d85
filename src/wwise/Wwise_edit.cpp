// Edits of one Wwise object. No reply is read: a call that succeeds is the edit done.
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/wwise_frame.h"

namespace qv_api {
namespace Wwise {

using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

// The lambda returns nothing, so the int result comes from frame::run_host, not from the move
// itself.
int Wwise_MoveObject(const char* itemID, const char* destinationID) {
  return frame::run_host([&] {
    // WAAPI renames the moved object when the destination already has a child of its name.
    AkJson args(AkJson::Map{{"object", AkJson(AkVariant(itemID))},
                            {"parent", AkJson(AkVariant(destinationID))},
                            {"onNameConflict", AkJson(AkVariant("rename"))}});
    // An empty options map asks for no return fields, and result is filled but never read.
    AkJson options(AkJson::Type::Map);
    AkJson result;
    // frame::check raises any nonzero call code, so a refused move, such as an unknown object or
    // destination, ends the lambda here.
    frame::check(qv_waapi_client::call("ak.wwise.core.object.move", args, options, result));
  });
}

// Unlike the move, the rename goes through call_set paired with the nameChanged topic, the same
// way Wwise_SetProperty pairs setProperty with propertyChanged.
int Wwise_SetName(const char* itemID, const char* name) {
  return frame::run_host([&] {
    AkJson args(AkJson::Map{{"object", AkJson(AkVariant(itemID))}, {"value", AkJson(AkVariant(name))}});
    AkJson result;
    frame::check(qv_waapi_client::call_set("ak.wwise.core.object.setName", "ak.wwise.core.object.nameChanged", args,
                                           result));
  });
}

// value is a by-value copy, so moving it into to_AkVariant leaves the caller's variant untouched;
// the WAAPI value is built from whichever alternative it holds.
int Wwise_SetProperty(std::string itemID, std::string propertyName, varType value) {
  return frame::run([&] {
    AkJson args(AkJson::Map{{"object", AkJson(AkVariant(itemID.c_str()))},
                            {"property", AkJson(AkVariant(propertyName.c_str()))},
                            {"value", AkJson(qv_waapi_client::to_AkVariant(std::move(value)))}});
    AkJson result;
    frame::check(qv_waapi_client::call_set("ak.wwise.core.object.setProperty", "ak.wwise.core.object.propertyChanged",
                                           args, result));
    return 0;
  });
}

void Wwise_SetReference(std::string itemID, std::string propertyName, std::string refItemID) {
  frame::run([&] {
    // The checks run cheapest first: an empty property name fails before any query is sent, then
    // the object is checked, then the target only when one is given. Wwise_ExistsObject matches an
    // ID or a path, so either form passes.
    if (propertyName.empty()) throw qv_error::CommonExeption(qv_error::PropertyMissing);
    if (!Wwise_ExistsObject(itemID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    if (!refItemID.empty() && !Wwise_ExistsObject(refItemID)) {
      throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    }
    // An empty target clears the reference: WAAPI's null object.
    AkJson args(AkJson::Map{{"object", AkJson(AkVariant(itemID.c_str()))},
                            {"reference", AkJson(AkVariant(propertyName.c_str()))},
                            {"value", AkJson(AkVariant(refItemID.empty() ? NULL_GUID : refItemID.c_str()))}});
    qv_waapi_client::call("ak.wwise.core.object.setReference", args);
  });
}

void Wwise_DeleteObject(std::string itemID) {
  frame::run([&] {
    // The existence check comes first so that a missing object reports WwiseObjectNotFound rather
    // than the delete call's own refusal; an ID or a path both pass it.
    if (!Wwise_ExistsObject(itemID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    AkJson args(AkJson::Map{{"object", AkJson(AkVariant(itemID.c_str()))}});
    qv_waapi_client::call("ak.wwise.core.object.delete", args);
  });
}

}  // namespace Wwise
}  // namespace qv_api
