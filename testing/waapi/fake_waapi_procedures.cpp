/*
 * Registers the WAAPI procedures that the fake server answers, and provides the argument helpers
 * they share. install_core_procedures, called from the server's reset(), registers getInfo and
 * object.get. It then calls install_edit_procedures for property, reference, move, rename, delete
 * and selection calls, followed by the create and switch installers. The procedures read their
 * arguments through required_text and required_object and report refusals by throwing WaapiFailure
 * with a WAAPI error URI, which the server turns into an ERROR message. Object queries and
 * selection replies shape each object through return_entry, which asks the project's accessor for
 * every requested return expression.
 */
#include "testing/waapi/fake_waapi_procedures.h"

#include "testing/waapi/fake_waql.h"

namespace fern_test {

namespace {

// Enumerations answered by "ak.wwise.core.object.getPropertyInfo": class id -> property ->
// restriction values. Action types of event actions (class 327696) as Wwise numbers them.
const nlohmann::json& enumerations() {
  // Parsed once on first use and kept for the process. Keys are class ids written as decimal text,
  // so the integer classId argument is matched after std::to_string.
  static const nlohmann::json table = nlohmann::json::parse(R"({
    "327696": {"ActionType": [
      {"value": 1, "displayName": "Play"}, {"value": 2, "displayName": "Stop"},
      {"value": 3, "displayName": "Stop All"}, {"value": 7, "displayName": "Pause"},
      {"value": 9, "displayName": "Resume"}, {"value": 34, "displayName": "Set Switch"}]}
  })");
  return table;
}

// Decides whether setProperty may replace a stored value. A stored null accepts any scalar (text,
// number, boolean, null) but no object or array. Any number replaces any number, so an integer
// property accepts 0.5. Otherwise the JSON types must match exactly, so a string cannot replace a
// boolean.
bool same_kind(const nlohmann::json& was, const nlohmann::json& now) {
  if (was.is_null()) return !now.is_object() && !now.is_array();
  if (was.is_number()) return now.is_number();
  return was.type() == now.type();
}

// Walks up through parent ids until by_id yields null, so an object counts as inside itself. move
// passes the destination as object, which refuses moving something under itself or under one of
// its descendants.
bool is_inside(const FakeProject& project, const FakeObject& object, const FakeObject& maybeAncestor) {
  for (const FakeObject* at = &object; at != nullptr; at = project.by_id(at->parent)) {
    if (at->id == maybeAncestor.id) return true;
  }
  return false;
}

void install_edit_procedures(FakeWaapiServer& server) {
  server.add_procedure("ak.wwise.core.object.getPropertyInfo",
                       [](WaapiContext&, const nlohmann::json& args, const nlohmann::json&) {
                         // Only an integer classId is accepted; a float such as 327696.0 fails
                         // here even though it names the same class.
                         auto classId = args.find("classId");
                         if (classId == args.end() || !classId->is_number_integer()) {
                           throw WaapiFailure{"ak.wwise.invalid_arguments", "classId must be an integer"};
                         }
                         const std::string property = required_text(args, "property");
                         // Every property is described as int32. Only class and property pairs
                         // found in the enumerations table gain an enum restriction: classId
                         // 327696 with ActionType gets the six listed values, while ActionType on
                         // any other class gets none.
                         nlohmann::json reply = {{"name", property}, {"type", "int32"}};
                         const auto& table = enumerations();
                         auto byClass = table.find(std::to_string(classId->get<long long>()));
                         if (byClass != table.end() && byClass->contains(property)) {
                           reply["restriction"] = {{"type", "enum"}, {"values", (*byClass)[property]}};
                         }
                         return std::optional<nlohmann::json>(reply);
                       });

  server.add_procedure("ak.wwise.core.object.setProperty",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         // The object is resolved before the property is checked, so an unknown
                         // object reports invalid_object even when the property is also wrong.
                         FakeObject& o = required_object(c, args, "object");
                         const std::string property = required_text(args, "property");
                         auto value = args.find("value");
                         auto current = o.properties.find(property);
                         // Only properties already present on the object can be set; nothing is
                         // created here.
                         if (current == o.properties.end()) {
                           throw WaapiFailure{"ak.wwise.invalid_property", "no property " + property};
                         }
                         // A missing value is refused the same way as a mismatched one, both as
                         // invalid_arguments.
                         if (value == args.end() || !same_kind(*current, *value)) {
                           throw WaapiFailure{"ak.wwise.invalid_arguments", "value does not fit " + property};
                         }
                         *current = *value;
                         return std::optional<nlohmann::json>();
                       });

  server.add_procedure("ak.wwise.core.object.setReference",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         FakeObject& o = required_object(c, args, "object");
                         const std::string reference = required_text(args, "reference");
                         const std::string target = required_text(args, "value");
                         // The null GUID clears the reference without any lookup. Any other value
                         // must resolve by id or path and is stored as that object's id, so a path
                         // given here is read back as an id.
                         if (target == FakeProject::kNullGuid) {
                           o.references[reference] = FakeProject::kNullGuid;
                         } else {
                           const FakeObject* t = c.project.find(target);
                           if (t == nullptr) throw WaapiFailure{"ak.wwise.invalid_object", "no object " + target};
                           o.references[reference] = t->id;
                         }
                         return std::optional<nlohmann::json>();
                       });

  server.add_procedure("ak.wwise.core.object.move",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         FakeObject& o = required_object(c, args, "object");
                         FakeObject& parent = required_object(c, args, "parent");
                         // The project root can never move, and no object can move into itself or
                         // any of its descendants.
                         if (o.id == c.project.root_id() || is_inside(c.project, parent, o)) {
                           throw WaapiFailure{"ak.wwise.invalid_arguments", "cannot move there"};
                         }
                         // Without onNameConflict a clash fails. Only the value rename lets the
                         // move go ahead under the name unique_child_name picks.
                         const std::string onConflict = args.value("onNameConflict", std::string("fail"));
                         // A result different from o.name is treated as a name conflict under the
                         // new parent.
                         const std::string name = c.project.unique_child_name(parent, o.name, o.id);
                         if (name != o.name && onConflict != "rename") {
                           throw WaapiFailure{"ak.wwise.name_conflict", "name taken: " + o.name};
                         }
                         // The move happens before the rename, and the reply carries the id and
                         // the possibly changed name.
                         c.project.move(o.id, parent.id);
                         o.name = name;
                         return std::optional<nlohmann::json>(
                             nlohmann::json{{"id", o.id}, {"name", o.name}});
                       });

  server.add_procedure("ak.wwise.core.object.setName",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         FakeObject& o = required_object(c, args, "object");
                         const std::string name = required_text(args, "value");
                         const FakeObject* parent = c.project.by_id(o.parent);
                         // Refused names are empty ones, ones containing a backslash, names for an
                         // object whose parent id resolves to nothing, and any name that
                         // unique_child_name would alter under the current parent. All of these
                         // report invalid_name.
                         if (name.empty() || name.find('\\') != std::string::npos || parent == nullptr ||
                             c.project.unique_child_name(*parent, name, o.id) != name) {
                           throw WaapiFailure{"ak.wwise.invalid_name", "name not allowed: " + name};
                         }
                         o.name = name;
                         return std::optional<nlohmann::json>();
                       });

  server.add_procedure("ak.wwise.core.object.delete",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json&) {
                         FakeObject& o = required_object(c, args, "object");
                         // The project root is the one object delete refuses here; removing
                         // anything else is left to FakeProject::remove.
                         if (o.id == c.project.root_id()) throw WaapiFailure{"ak.wwise.invalid_object", "the project"};
                         c.project.remove(o.id);
                         return std::optional<nlohmann::json>();
                       });

  server.add_procedure("ak.wwise.ui.getSelectedObjects",
                       [](WaapiContext& c, const nlohmann::json&, const nlohmann::json& options) {
                         nlohmann::json objects = nlohmann::json::array();
                         // Selection entries are ids or paths, resolved against the current
                         // project at call time. Entries that no longer resolve are skipped
                         // silently, so deleting a selected object shrinks the reply rather than
                         // failing it.
                         for (const auto& ref : c.selection) {
                           const FakeObject* o = c.project.find(ref);
                           if (o != nullptr) objects.push_back(return_entry(c, *o, options));
                         }
                         nlohmann::json reply = nlohmann::json::object();
                         reply["objects"] = std::move(objects);
                         return std::optional<nlohmann::json>(std::move(reply));
                       });
}

}  // namespace

// A key that is absent or holds a non-string, such as a number, gives invalid_arguments naming the
// key.
std::string required_text(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) {
    throw WaapiFailure{"ak.wwise.invalid_arguments", std::string("missing text argument ") + key};
  }
  return it->get<std::string>();
}

// A missing key fails as invalid_arguments inside required_text before any lookup; a key whose
// text names no object fails as invalid_object.
FakeObject& required_object(WaapiContext& context, const nlohmann::json& args, const char* key) {
  FakeObject* o = context.project.find(required_text(args, key));
  if (o == nullptr) throw WaapiFailure{"ak.wwise.invalid_object", std::string("no object for ") + key};
  return *o;
}

// Each expression is evaluated by the project accessor for the current version year. An expression
// whose accessor returns no value is left out rather than stored as null.
nlohmann::json return_entry(WaapiContext& context, const FakeObject& object, const nlohmann::json& options) {
  static const nlohmann::json defaults = {"id", "name"};
  auto it = options.find("return");
  // Without an array under return in the options, only id and name are requested.
  const nlohmann::json& wanted = it != options.end() && it->is_array() ? *it : defaults;
  nlohmann::json entry = nlohmann::json::object();
  for (const auto& key : wanted) {
    // Every entry must be text; a single non-string aborts the whole reply with invalid_arguments.
    if (!key.is_string()) throw WaapiFailure{"ak.wwise.invalid_arguments", "return expressions are texts"};
    const std::string expression = key.get<std::string>();
    auto value = context.project.accessor(object, expression, context.version_year);
    if (value) entry[expression] = std::move(*value);
  }
  return entry;
}

void install_core_procedures(FakeWaapiServer& server) {
  // A reply set through set_info_reply is returned verbatim. Otherwise the version is built from
  // the year, with major equal to the year: year 2023 gives displayName v2023.1.0 and build 8000.
  server.add_procedure("ak.wwise.core.getInfo", [](WaapiContext& c, const nlohmann::json&, const nlohmann::json&) {
    if (c.info_reply) return std::optional<nlohmann::json>(*c.info_reply);
    const int year = c.version_year;
    return std::optional<nlohmann::json>(nlohmann::json{
        {"displayName", "Wwise"},
        {"platform", "x64"},
        {"version",
         {{"year", year}, {"major", year}, {"minor", 1}, {"build", 8000},
          {"displayName", "v" + std::to_string(year) + ".1.0"}}}});
  });

  server.add_procedure("ak.wwise.core.object.get",
                       [](WaapiContext& c, const nlohmann::json& args, const nlohmann::json& options) {
                         // The WAQL text is run by run_waql against the project for the version
                         // year; a WaqlError it throws becomes ak.wwise.invalid_query in the
                         // server.
                         const std::string waql = required_text(args, "waql");
                         nlohmann::json entries = nlohmann::json::array();
                         for (const FakeObject* o : run_waql(c.project, waql, c.version_year)) {
                           entries.push_back(return_entry(c, *o, options));
                         }
                         nlohmann::json reply = nlohmann::json::object();
                         reply["return"] = std::move(entries);  // an initializer list would copy
                         return std::optional<nlohmann::json>(std::move(reply));
                       });
  // Edit, create and switch procedures are registered after the core ones. add_procedure assigns
  // into a map, so a later registration of the same URI replaces an earlier one.
  install_edit_procedures(server);
  install_create_procedures(server);
  install_switch_procedures(server);
}

}  // namespace fern_test
