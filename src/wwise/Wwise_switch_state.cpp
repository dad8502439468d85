// Switch groups and state groups with their members, and the assignment of a switch
// container's child to a switch or state.
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/waql.h"
#include "wwise/wwise_frame.h"
#include "wwise/wwise_read.h"

namespace qv_api {
namespace Wwise {

using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;
using read::text_of;

namespace {

// How the two set reads differ: the group type in their queries, their not-found code and
// which members they keep.
struct GroupKind {
  // groupQuery finds a group by name; membersQuery selects the children of the group whose id
  // groupQuery found.
  const char* groupQuery;
  const char* membersQuery;
  // The code thrown when no group has the name: WaapiEmptyResult for switch groups,
  // WwiseObjectNotFound for state groups.
  int notFoundCode;
};

const GroupKind kSwitchGroup{"$ from type SwitchGroup where name = \"%s\"",
                             "$ from type SwitchGroup where id =\"%s\" select children", qv_error::WaapiEmptyResult};
const GroupKind kStateGroup{"$ from type StateGroup where name = \"%s\"",
                            "$ from type StateGroup where id =\"%s\" select children", qv_error::WwiseObjectNotFound};

// Each row carries id, name and path; a failed query is handed to frame::check.
AkJson query_rows(const std::string& waqlText) {
  AkJson result;
  frame::check(read::query(waqlText, read::return_options({"id", "name", "path"}), result));
  return result;
}

void read_identity(const AkJson& entry, qv_object::qv_WwiseObject& record) {
  read::text(entry, "id", record.ID);
  read::text(entry, "name", record.Name);
  read::text(entry, "path", record.Path);
}

// Fills group from the first group of that name and appends its members that `keep` accepts.
template <class Keep>
void read_set(const GroupKind& kind, const std::string& groupName, qv_object::qv_WwiseObject& group,
              std::vector<qv_object::qv_WwiseObject>& members, Keep&& keep) {
  const AkJson groups = query_rows(waql::format(kind.groupQuery, groupName));
  const auto& found = read::entries(groups);
  // Only the first group listed is used; later groups of the same name are ignored.
  if (found.empty()) throw qv_error::CommonExeption(kind.notFoundCode);
  read_identity(found.front(), group);

  // Members are queried by the chosen group's id, not by its name, so groups that share a name
  // never mix their members.
  const AkJson rows = query_rows(waql::format(kind.membersQuery, group.ID->value));
  const auto& entries = read::entries(rows);
  members.reserve(members.size() + entries.size());
  for (const AkJson& entry : entries) {
    // Rows that keep rejects are not appended at all.
    if (!keep(entry)) continue;
    qv_object::qv_WwiseObject member;
    read_identity(entry, member);
    members.push_back(std::move(member));
  }
}

// The property read as text.
std::string text_property(const std::string& item, const char* property) {
  return Wwise_GetProperty<std::string>(item, property, "");
}

}  // namespace

int Wwise_GetSwitchSet(std::string switchGroupName, qv_object::qv_WwiseObject& switchGroupOut,
                       std::vector<qv_object::qv_WwiseObject>& switchListOut, int& switchCountOut) {
  return frame::run([&] {
    // Every switch is kept.
    read_set(kSwitchGroup, switchGroupName, switchGroupOut, switchListOut, [](const AkJson&) { return true; });
    // The count includes records that were already in the list before the call.
    switchCountOut = static_cast<int>(switchListOut.size());
    return 0;
  });
}

StateSet Wwise_GetStateSet(std::string stateGroupName, bool ignoreNone) {
  return frame::run([&] {
    StateSet set(std::make_shared<qv_object::qv_WwiseObject>(),
                 std::make_shared<std::vector<qv_object::qv_WwiseObject>>());
    read_set(kStateGroup, stateGroupName, *set.first, *set.second,
             [&](const AkJson& entry) { return !(ignoreNone && text_of(entry, "name") == "None"); });
    return set;
  });
}

void Wwise_AssignToSwitch(std::string assignedItemID, std::string switchOrStateID, bool isDefault) {
  frame::run([&] {
    if (!Wwise_ExistsObject(assignedItemID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    if (!Wwise_ExistsObject(switchOrStateID)) throw qv_error::CommonExeption(qv_error::WwiseObjectNotFound);
    // The container is the child's parent, read before the child is turned into an identifier.
    const std::string container = text_property(assignedItemID, "parent.id");
    // From here on both are identifiers, whatever form the caller used.
    assignedItemID = text_property(assignedItemID, "id");
    switchOrStateID = text_property(switchOrStateID, "id");

    // Only a child of a switch container can be assigned.
    if (text_property(container, "type") != "SwitchContainer") {
      throw qv_error::CommonExeption(qv_error::NotSwitchContainer);
    }
    // The type is read as a varType, so a reply that is not text raises Unexpected instead of
    // being compared.
    const varType targetType = Wwise_GetProperty(switchOrStateID, "type", "");
    const std::string* type = std::get_if<std::string>(&targetType);
    if (type == nullptr) throw qv_error::CommonExeption(qv_error::Unexpected);
    if (*type != "Switch" && *type != "State") throw qv_error::CommonExeption(qv_error::NotSwitchOrState);

    // The group is the parent of the switch or state, and it is bound to the container on every
    // call, even when it is already bound.
    const std::string group = text_property(switchOrStateID, "parent.id");
    Wwise_SetReference(container, "SwitchGroupOrStateGroup", group);

    AkJson query(AkJson::Map{{"id", AkJson(AkVariant(container))}});
    const auto assignments = qv_waapi_client::call("ak.wwise.core.switchContainer.getAssignments", query);
    // A reply that cannot be read tells nothing of what is assigned already.
    frame::check(read::check_entries(*assignments));
    bool assigned = false;
    // Both sides are compared as identifiers, which is why the two objects were turned into
    // identifiers above.
    for (const AkJson& entry : read::entries(*assignments)) {
      if (text_of(entry, "stateOrSwitch") == switchOrStateID && text_of(entry, "child") == assignedItemID) {
        assigned = true;
        break;
      }
    }
    // Adding only a missing pair keeps repeated calls from creating duplicate assignments.
    if (!assigned) {
      AkJson add(AkJson::Map{{"child", AkJson(AkVariant(assignedItemID))},
                             {"stateOrSwitch", AkJson(AkVariant(switchOrStateID))}});
      // A failed call throws; the reply itself is not used.
      qv_waapi_client::call("ak.wwise.core.switchContainer.addAssignment", add);
    }
    // The default is set whether the assignment was new or already there.
    if (isDefault) Wwise_SetReference(container, "DefaultSwitchOrState", switchOrStateID);
  });
}

}  // namespace Wwise
}  // namespace qv_api
