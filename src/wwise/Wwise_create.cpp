// Creation of work units, virtual folders, actor-mixers, containers, events and actions.
#include "core/utility/common.h"
#include "wwise/Wwise.h"
#include "wwise/wwise_create_common.h"
#include "wwise/wwise_frame.h"

namespace qv_api {
namespace Wwise {

using create::AkJson;
using create::AkVariant;
using qv_object::qv_WwiseObject;

namespace {

// Default parents for an empty parentItemID: containers, virtual folders and actor-mixers go under
// the actor-mixer default work unit, events under the events one; work units use the hierarchy
// root itself.
const char* const kActorMixerWorkUnit = "\\Actor-Mixer Hierarchy\\Default Work Unit";
const char* const kEventsWorkUnit = "\\Events\\Default Work Unit";

// Path of the object just created, read by its identifier.
void read_back(const AkJson& answer, qv_WwiseObject& record, int failureCode) {
  create::read_created(answer, record, failureCode);
  // A second query, by the identifier that create::read_created put into record and with no
  // language option; its failure passes on as thrown.
  record.Path->set(Wwise_GetProperty<std::string>(record.ID->value, "path", ""));
}

// Creates and reads back. A refusal (37) of the creation or of the read-back that follows it
// is the creation failing (45); other codes pass on as they are.
std::shared_ptr<qv_WwiseObject> create_and_read_back(AkJson::Map arguments) {
  // The record is returned only when both the creation and its read-back succeeded; any throw
  // drops it.
  auto record = std::make_shared<qv_WwiseObject>();
  try {
    AkJson args(std::move(arguments));
    auto answer = qv_waapi_client::call(create::kObjectCreate, args);
    read_back(*answer, *record, qv_error::WaapiCallFailed);
  } catch (const qv_error::CommonExeption& e) {
    // Only 37 becomes 45: read_back was told to fail with 37, so a failed read-back also ends as
    // 45, while a 36 (not connected) passes on unchanged.
    if (e.code == qv_error::WaapiCallFailed) throw qv_error::CommonExeption(qv_error::WwiseCreateFailed);
    throw;
  }
  return record;
}

std::shared_ptr<qv_WwiseObject> create_under_existing(const std::string& parent, const std::string& type,
                                                      const std::string& name) {
  // Checked first so that a missing parent fails as WwiseObjectNotFound instead of reaching the
  // creation call.
  if (!Wwise_ExistsObject(parent)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
  return create_and_read_back(create::arguments(parent, type, name));
}

std::shared_ptr<qv_WwiseObject> create_with_defaults(std::string parent, std::string name, const char* type,
                                                     const char* defaultParent, const char* defaultName) {
  return frame::run([&] {
    // parent and name are copies, so the defaults change only them: Wwise_CreateWorkUnit("", "")
    // creates "New Work Unit" under \Actor-Mixer Hierarchy.
    if (parent.empty()) parent = defaultParent;
    if (name.empty()) name = defaultName;
    return create_under_existing(parent, type, name);
  });
}

// An action of an event: unnamed, of actionType, on target when one is given.
AkJson::Map action(int actionType, const std::string& target) {
  // actionType is passed through unchecked; the range rules live in the callers: Wwise_CreateEvent
  // adds an action only for actionType 1 and above, Wwise_AddActionToEvent rejects anything below
  // 1.
  AkJson::Map members{{"name", create::text("")},
                      {"type", AkJson(AkVariant("Action"))},
                      {"@ActionType", AkJson(AkVariant(static_cast<int32_t>(actionType)))}};
  // With an empty target the action is created with no @Target member at all.
  if (!target.empty()) members.emplace("@Target", create::text(target));
  return members;
}

}  // namespace

std::shared_ptr<qv_WwiseObject> Wwise_CreateWorkUnit(std::string parentItemID, std::string name) {
  return create_with_defaults(std::move(parentItemID), std::move(name), "WorkUnit", "\\Actor-Mixer Hierarchy",
                              "New Work Unit");
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateVirtualFolder(std::string parentItemID, std::string name) {
  return create_with_defaults(std::move(parentItemID), std::move(name), "Folder", kActorMixerWorkUnit,
                              "New Virtual Folder");
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateActorMixer(std::string parentItemID, std::string name) {
  return create_with_defaults(std::move(parentItemID), std::move(name), "ActorMixer", kActorMixerWorkUnit,
                              "New Actor-Mixer");
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateObject(std::string parentItemID, std::string name, std::string type) {
  return frame::run([&] { return create_under_existing(parentItemID, type, name); });
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateContainer(std::string parentItemID, int type, std::string name) {
  return frame::run([&] {
    struct Kind {
      const char* type;
      int randomOrSequence;  // -1: the kind has no such property
      const char* defaultName;
    };
    // Indexed by type: 0 random, 1 sequence (one class, told apart by @RandomOrSequence 1 or 0), 2
    // switch, 3 blend; the last two send no @RandomOrSequence.
    static const Kind kinds[] = {{"RandomSequenceContainer", 1, "New Random Container"},
                                 {"RandomSequenceContainer", 0, "New Sequence Container"},
                                 {"SwitchContainer", -1, "New Switch Container"},
                                 {"BlendContainer", -1, "New Blend Container"}};
    if (parentItemID.empty()) parentItemID = kActorMixerWorkUnit;
    // Keeps kinds[type] in bounds: type 4 or -1 throws OutOfRange before the table is read.
    if (type < 0 || type > 3) throw qv_error::CommonExeption(qv_error::OutOfRange);
    const Kind& kind = kinds[type];
    if (name.empty()) name = kind.defaultName;
    AkJson::Map members = create::arguments(parentItemID, kind.type, name);
    if (kind.randomOrSequence >= 0) {
      members.emplace("@RandomOrSequence", AkJson(AkVariant(static_cast<int32_t>(kind.randomOrSequence))));
    }
    AkJson args(std::move(members));
    AkJson answer;
    frame::check(qv_waapi_client::call_set(create::kObjectCreate, "ak.wwise.core.object.created", args, answer));
    auto record = std::make_shared<qv_WwiseObject>();
    // Unlike create_and_read_back, nothing here turns a 37 into 45: a refused read-back passes on
    // as 37.
    read_back(answer, *record, qv_error::WaapiCallFailed);
    return record;
  });
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateEvent(std::string parentItemID, std::string name, int actionType,
                                                  std::string targetItemID) {
  return frame::run([&] {
    if (parentItemID.empty()) parentItemID = kEventsWorkUnit;
    if (!Wwise_ExistsObject(parentItemID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    // An actionType of 0 or below creates a bare event; 1 and above creates the event with one
    // action child.
    const bool withAction = actionType >= 1;
    if (withAction) {
      // "Category/Action" display names keep their last piece.
      std::string actionName;
      if (name.empty()) {
        // Only the last '/' piece of the display name is kept, so "Group/Stop" gives "Stop"; the
        // lookup runs only when a name must be made.
        actionName = qv_utility::split(Wwise_GetEnumName(ClassID::Action, "ActionType", actionType), "/").back();
      }
      if (!targetItemID.empty()) {
        if (!Wwise_ExistsObject(targetItemID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
        // A given target must exist even when a name was supplied; the made name is the action
        // piece, an underscore and the target's name.
        if (name.empty()) name = actionName + "_" + Wwise_GetProperty<std::string>(targetItemID, "name", "");
      } else if (name.empty()) {
        name = actionName;
      }
    } else if (name.empty()) {
      name = "New_Event";
    }
    // Spaces become underscores in every name, the caller's too: "My Event" is created as
    // "My_Event".
    AkJson::Map members = create::arguments(parentItemID, "Event", qv_utility::replace(name, " ", "_"));
    // The action goes as the event's only child, so the event and its action are created in one
    // creation call.
    if (withAction) members.emplace("children", AkJson(AkJson::Array{AkJson(action(actionType, targetItemID))}));
    return create_and_read_back(std::move(members));
  });
}

std::shared_ptr<qv_WwiseObject> Wwise_AddActionToEvent(std::string eventItemID, int actionType,
                                                       std::string targetItemID) {
  return frame::run([&] {
    if (!Wwise_ExistsObject(eventItemID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    // Only an Event may receive an action; any other type, such as a Sound, throws NotAnEvent.
    if (Wwise_GetProperty<std::string>(eventItemID, "type", "") != "Event") {
      throw qv_error::CommonExeption(qv_error::NotAnEvent);
    }
    if (!targetItemID.empty() && !Wwise_ExistsObject(targetItemID)) throw qv_error::CommonExeption(qv_error::NotAnEvent);
    // Unlike Wwise_CreateEvent, where an actionType of 0 means no action, here every actionType
    // below 1 is rejected.
    if (actionType <= 0) throw qv_error::CommonExeption(qv_error::OutOfRange);
    AkJson::Map members = action(actionType, targetItemID);
    // The action itself is what gets created, under the event, so the record returned describes
    // the new action, not the event.
    members.emplace("parent", create::text(eventItemID));
    return create_and_read_back(std::move(members));
  });
}

}  // namespace Wwise
}  // namespace qv_api
