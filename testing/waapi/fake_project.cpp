/*
 * Holds a project tree as a hash map of objects keyed by upper-case id, where each object stores
 * its parent's id and its ordered child ids, and resolves references given either as an id or as a
 * backslash path from the root. load clears the map and rebuilds it entry by entry through add,
 * which links each object into its parent's child list. accessor answers return expressions on one
 * object, following parent, work-unit and reference links to other objects by recursion. add,
 * remove and move edit the tree by updating the child lists of the parents involved.
 */
#include "testing/waapi/fake_project.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace fern_test {

const char* const FakeProject::kNullGuid = "{00000000-0000-0000-0000-000000000000}";

// Each byte goes through unsigned char, since std::toupper is undefined for negative values other
// than EOF.
std::string upper_ascii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool iequals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

void FakeProject::load(const nlohmann::json& fixture) {
  objects_.clear();
  languages_.clear();
  root_.clear();
  const auto& project = fixture.at("project");
  FakeObject root;
  root.id = upper_ascii(project.value("id", std::string("{11111111-0000-0000-0000-000000000000}")));
  root.name = project.at("name").get<std::string>();
  root.type = "Project";
  root.filePath = project.value("filePath", std::string());
  // root_ is set before any object is added, because each entry's parent is resolved through find,
  // and a path starting at "\" walks from root_.
  root_ = root.id;
  objects_[root.id] = root;
  for (const auto& lang : fixture.value("languages", nlohmann::json::array())) languages_.push_back(lang.get<std::string>());
  // The project's "DefaultLanguage": the fixture's "defaultLanguage", else its first language.
  const std::string defaultLanguage = project.value("defaultLanguage", languages_.empty() ? "" : languages_.front());
  // Example: languages ["English(US)", "Japanese"] with no "defaultLanguage" give "English(US)";
  // with neither, the text is empty and no property is written.
  if (!defaultLanguage.empty()) objects_[root_].properties["DefaultLanguage"] = defaultLanguage;
  for (const auto& entry : fixture.value("objects", nlohmann::json::array())) {
    FakeObject o;
    o.id = upper_ascii(entry.value("id", std::string()));
    o.name = entry.at("name").get<std::string>();
    o.type = entry.at("type").get<std::string>();
    const std::string parentRef = entry.value("parent", std::string("\\"));
    const FakeObject* parent = find(parentRef);
    // Only objects already loaded can be found, so a fixture must list each parent before its
    // children.
    if (parent == nullptr) throw std::runtime_error("fixture: unknown parent " + parentRef + " of " + o.name);
    o.parent = parent->id;
    if (entry.contains("properties")) o.properties = entry["properties"];
    if (entry.contains("references")) {
      for (const auto& ref : entry["references"].items()) o.references[ref.key()] = upper_ascii(ref.value().get<std::string>());
    }
    o.language = entry.value("language", std::string());
    o.filePath = entry.value("filePath", std::string());
    for (const auto& a : entry.value("assignments", nlohmann::json::array())) {
      o.assignments.emplace_back(upper_ascii(a.at("child").get<std::string>()),
                                 upper_ascii(a.at("stateOrSwitch").get<std::string>()));
    }
    add(std::move(o));
  }
}

const std::string& FakeProject::name() const { return objects_.at(root_).name; }

const FakeObject* FakeProject::by_id(const std::string& id) const {
  auto it = objects_.find(upper_ascii(id));
  return it == objects_.end() ? nullptr : &it->second;
}

const FakeObject* FakeProject::find(const std::string& ref) const {
  // Text starting with '{' is looked up as an id and text starting with '\' as a path; anything
  // else, including empty text, finds nothing.
  if (ref.empty()) return nullptr;
  if (ref[0] == '{') return by_id(ref);
  if (ref[0] != '\\') return nullptr;
  // Walk the path one name at a time from the root.
  const FakeObject* at = by_id(root_);
  size_t pos = 1;
  // Each step takes the first child whose name matches ignoring case, so a later sibling of the
  // same name is unreachable by path. Example: "\Events\Default Work Unit" goes from the root to
  // the Events folder, then to its work unit.
  while (at != nullptr && pos < ref.size()) {
    size_t end = ref.find('\\', pos);
    if (end == std::string::npos) end = ref.size();
    const std::string part = ref.substr(pos, end - pos);
    const FakeObject* next = nullptr;
    for (const auto& child : at->children) {
      const FakeObject* c = by_id(child);
      if (c != nullptr && iequals(c->name, part)) {
        next = c;
        break;
      }
    }
    // A segment with no matching child sets at to null, which ends the loop and returns null.
    at = next;
    pos = end + 1;
  }
  return at;
}

FakeObject* FakeProject::find(const std::string& ref) {
  return const_cast<FakeObject*>(static_cast<const FakeProject*>(this)->find(ref));
}

std::string FakeProject::path_of(const FakeObject& object) const {
  if (object.id == root_) return "\\";
  std::vector<const FakeObject*> chain;
  for (const FakeObject* at = &object; at != nullptr && at->id != root_; at = by_id(at->parent)) chain.push_back(at);
  std::string path;
  // Example: the Hello Sound under Voices in the default project gives "\Actor-Mixer
  // Hierarchy\Default Work Unit\Voices\Hello".
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += '\\';
    path += (*it)->name;
  }
  return path;
}

void FakeProject::descendants(const FakeObject& object, std::vector<const FakeObject*>& out) const {
  // Pre-order and in child order: each child is appended before its own descendants, and child ids
  // without an object are skipped.
  for (const auto& child : object.children) {
    const FakeObject* c = by_id(child);
    if (c == nullptr) continue;
    out.push_back(c);
    descendants(*c, out);
  }
}

std::vector<const FakeObject*> FakeProject::all() const {
  std::vector<const FakeObject*> out;
  const FakeObject* root = by_id(root_);
  if (root == nullptr) return out;
  out.push_back(root);
  descendants(*root, out);
  return out;
}

namespace {
// The work unit an object is stored in (itself when it is one); null above the work units.
const FakeObject* enclosing_work_unit(const FakeProject& project, const FakeObject& object) {
  // The walk starts at the object itself and climbs parents until it meets a WorkUnit or the
  // root's empty parent id.
  for (const FakeObject* at = &object; at != nullptr; at = project.by_id(at->parent)) {
    if (at->type == "WorkUnit") return at;
  }
  return nullptr;
}

nlohmann::json object_ref(const FakeProject& project, const std::string& id) {
  const FakeObject* target = project.by_id(id);
  // An id with no object answers as the null object, kNullGuid and an empty name.
  return {{"id", target != nullptr ? target->id : std::string(FakeProject::kNullGuid)},
          {"name", target != nullptr ? target->name : std::string()}};
}
}  // namespace

std::optional<nlohmann::json> FakeProject::accessor(const FakeObject& object, const std::string& expression,
                                                    int versionYear) const {
  std::string expr = expression;
  while (!expr.empty() && expr[0] == '@') expr.erase(0, 1);
  // Only the first dot splits; the tail may hold more dots and is read by recursion, so
  // "parent.parent.name" climbs two levels.
  const size_t dot = expr.find('.');
  if (dot != std::string::npos) {
    // Dotted form: the head names an object (parent, workunit or a reference), the tail is
    // read on it.
    const std::string head = expr.substr(0, dot);
    const std::string tail = expr.substr(dot + 1);
    std::string targetId;
    // parent and workunit match in any case, while reference names are looked up case-sensitively
    // in the std::map. Example: "@OutputBus.name" on the Hello Sound follows OutputBus to the SFX
    // Bus and reads "name" there.
    if (iequals(head, "parent")) {
      targetId = object.parent;
    } else if (iequals(head, "workunit")) {
      const FakeObject* unit = enclosing_work_unit(*this, object);
      if (unit == nullptr) return std::nullopt;
      targetId = unit->id;
    } else {
      auto ref = object.references.find(head);
      if (ref == object.references.end()) {
        // A head with an object value of its own ("audioSourceLanguage"): read the member.
        auto value = accessor(object, head, versionYear);
        // Example: "audioSourceLanguage.name" on a source whose language is English(US) yields
        // "English(US)"; a head whose value is not a JSON object, or lacks the member, yields
        // nullopt.
        if (!value || !value->is_object() || !value->contains(tail)) return std::nullopt;
        return (*value)[tail];
      }
      targetId = ref->second;
    }
    const FakeObject* target = by_id(targetId);
    if (target == nullptr) {
      // An unset reference still answers its id and name, as the null object.
      if (iequals(tail, "id")) return nlohmann::json(kNullGuid);
      if (iequals(tail, "name")) return nlohmann::json("");
      return std::nullopt;
    }
    return accessor(*target, tail, versionYear);
  }
  if (iequals(expr, "id")) return nlohmann::json(object.id);
  if (iequals(expr, "name")) return nlohmann::json(object.name);
  if (iequals(expr, "type")) return nlohmann::json(object.type);
  if (iequals(expr, "path")) return nlohmann::json(path_of(object));
  if (iequals(expr, "parent")) {
    if (object.parent.empty()) return std::nullopt;
    return object_ref(*this, object.parent);
  }
  if (iequals(expr, "filePath")) {
    if (object.filePath.empty()) return std::nullopt;
    return nlohmann::json(object.filePath);
  }
  if (iequals(expr, "workunit")) {
    const FakeObject* unit = enclosing_work_unit(*this, object);
    if (unit == nullptr) return std::nullopt;
    return object_ref(*this, unit->id);
  }
  if (iequals(expr, "language")) {
    if (object.language.empty()) return std::nullopt;
    return nlohmann::json(object.language);
  }
  if (iequals(expr, "audioSourceLanguage")) {
    if (object.language.empty()) return std::nullopt;
    return nlohmann::json{{"name", object.language}};
  }
  // The zero-latency property is spelt "IsZeroLantency" before Wwise 2022.
  std::string property = expr;
  if (expr == "IsZeroLatency" || expr == "IsZeroLantency") {
    // Example: 2021 with "IsZeroLantency" gives false != false and reads the stored
    // "IsZeroLatency"; 2022 with "IsZeroLantency" gives true != false and answers nullopt, as does
    // 2021 with "IsZeroLatency".
    if ((versionYear >= 2022) != (expr == "IsZeroLatency")) return std::nullopt;
    property = "IsZeroLatency";
  }
  auto p = object.properties.find(property);
  if (p != object.properties.end()) return *p;
  // References are tried after properties, so a name present in both answers the property value.
  auto ref = object.references.find(expr);
  if (ref != object.references.end()) return object_ref(*this, ref->second);
  return std::nullopt;
}

FakeObject& FakeProject::add(FakeObject object) {
  if (object.id.empty()) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "{FA0E0000-0000-0000-0000-%012d}", next_generated_++);
    object.id = buffer;
  }
  object.id = upper_ascii(object.id);
  FakeObject* parent = find(object.parent);
  if (parent == nullptr) throw std::runtime_error("unknown parent");
  // Both checks throw before anything is linked or inserted, so a refused add leaves the project
  // unchanged.
  if (objects_.count(object.id) != 0) throw std::runtime_error("duplicate id " + object.id);
  parent->children.push_back(object.id);
  const std::string id = object.id;
  // The returned reference points into the unordered_map, whose element references stay valid when
  // later inserts rehash it, until the object is erased.
  return objects_[id] = std::move(object);
}

void FakeProject::remove(const std::string& id) {
  FakeObject* object = find(id);
  if (object == nullptr || object->id == root_) return;
  std::vector<const FakeObject*> doomed;
  descendants(*object, doomed);
  std::vector<std::string> ids;
  // Ids are copied out first because doomed holds pointers into objects_ that erasing would leave
  // dangling.
  for (const FakeObject* d : doomed) ids.push_back(d->id);
  ids.push_back(object->id);
  FakeObject* parent = find(object->parent);
  if (parent != nullptr) {
    auto& kids = parent->children;
    kids.erase(std::remove(kids.begin(), kids.end(), object->id), kids.end());
  }
  for (const auto& d : ids) objects_.erase(d);
}

void FakeProject::move(const std::string& id, const std::string& newParent) {
  FakeObject* object = find(id);
  FakeObject* parent = find(newParent);
  if (object == nullptr || parent == nullptr) throw std::runtime_error("unknown object");
  FakeObject* old = find(object->parent);
  if (old != nullptr) {
    auto& kids = old->children;
    kids.erase(std::remove(kids.begin(), kids.end(), object->id), kids.end());
  }
  object->parent = parent->id;
  parent->children.push_back(object->id);
}

std::string FakeProject::unique_child_name(const FakeObject& parent, const std::string& wanted,
                                           const std::string& except) const {
  auto taken = [&](const std::string& name) {
    for (const auto& child : parent.children) {
      const FakeObject* c = by_id(child);
      if (c != nullptr && c->id != except && iequals(c->name, name)) return true;
    }
    return false;
  };
  if (!taken(wanted)) return wanted;
  // Names compare ignoring case, and except skips the object being renamed. Example: with "Hello"
  // and "Hello_01" taken, the loop returns "Hello_02"; %02d pads to two digits, and n = 100 gives
  // "_100".
  for (int n = 1;; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "_%02d", n);
    if (!taken(wanted + suffix)) return wanted + suffix;
  }
}

}  // namespace fern_test
