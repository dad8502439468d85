// Switch container assignments: which child plays for which switch or state.
#include <algorithm>

#include "testing/waapi/fake_waapi_procedures.h"

namespace fern_test {

namespace {

// Resolves ref through the project and returns the object itself, so callers can change its
// assignments in place. A missing object and an object of any other type both end in the same
// ak.wwise.invalid_object ERROR.
FakeObject& switch_container(WaapiContext& context, const std::string& ref) {
  FakeObject* container = context.project.find(ref);
  if (container == nullptr || container->type != "SwitchContainer") {
    throw WaapiFailure{"ak.wwise.invalid_object", "not a switch container: " + ref};
  }
  return *container;
}

}  // namespace

void install_switch_procedures(FakeWaapiServer& server) {
  server.add_procedure("ak.wwise.core.switchContainer.getAssignments",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         // Answers {"return": [...]} with one entry per stored child/target pair,
                         // in the order the pairs were added. A container without assignments
                         // gives an empty array, not a missing "return".
                         const FakeObject& container = switch_container(c, required_text(args, "id"));
                         nlohmann::json entries = nlohmann::json::array();
                         for (const auto& [child, target] : container.assignments) {
                           entries.push_back({{"child", child}, {"stateOrSwitch", target}});
                         }
                         nlohmann::json reply = nlohmann::json::object();
                         reply["return"] = std::move(entries);
                         return std::optional<nlohmann::json>(std::move(reply));
                       });

  server.add_procedure("ak.wwise.core.switchContainer.addAssignment",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         const FakeObject& child = required_object(c, args, "child");
                         const FakeObject& target = required_object(c, args, "stateOrSwitch");
                         // The container is not an argument: it is the child's parent. A child
                         // that is not directly under a switch container fails here even when both
                         // objects exist. The checks run child, target, container, then target
                         // type, and that order decides which ERROR a call with several faults
                         // gets.
                         FakeObject& container = switch_container(c, child.parent);
                         if (target.type != "Switch" && target.type != "State") {
                           throw WaapiFailure{"ak.wwise.invalid_object", "not a switch or state: " + target.id};
                         }
                         const std::pair<std::string, std::string> assignment(child.id, target.id);
                         auto& list = container.assignments;
                         // An identical child/target pair is refused, so this procedure never
                         // stores the same pair twice.
                         if (std::find(list.begin(), list.end(), assignment) != list.end()) {
                           throw WaapiFailure{"ak.wwise.invalid_arguments", "already assigned"};
                         }
                         list.push_back(assignment);
                         // An empty object rather than nullopt, so the RESULT carries empty
                         // keyword arguments.
                         return std::optional<nlohmann::json>(nlohmann::json::object());
                       });
}

}  // namespace fern_test
