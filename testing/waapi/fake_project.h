#pragma once
// The in-memory Wwise project behind the fake authoring server: objects with GUIDs, names,
// types, parents, typed properties, references, languages and work-unit file paths, loaded
// from a JSON fixture (format in ASSUMPTIONS.md). Not thread-safe: the server locks it.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace fern_test {

struct FakeObject {
  std::string id;    // "{XXXXXXXX-...}", upper case
  std::string name;
  std::string type;  // "Sound", "ActorMixer", "Bus", "WorkUnit", ...
  std::string parent;                           // id; empty for the project root
  std::vector<std::string> children;            // ids, in order
  nlohmann::json properties = nlohmann::json::object();  // name -> value (reals stay reals)
  std::map<std::string, std::string> references;          // name -> id (NULL_GUID when unset)
  std::string language;                         // for voices / sources
  std::string filePath;                         // work unit file (on work units and their content)
  // Switch containers: (child id, switch or state id) pairs, in the order they were made.
  std::vector<std::pair<std::string, std::string>> assignments;
};

class FakeProject {
 public:
  static const char* const kNullGuid;

  // Replaces the whole project with the fixture's. Throws std::runtime_error on a bad fixture.
  void load(const nlohmann::json& fixture);

  const std::string& name() const;
  const std::string& root_id() const { return root_; }
  const std::vector<std::string>& languages() const { return languages_; }

  // By identifier (braces, any case) or by path ("\A\B", any case); null when none.
  const FakeObject* find(const std::string& idOrPath) const;
  FakeObject* find(const std::string& idOrPath);
  const FakeObject* by_id(const std::string& id) const;
  std::string path_of(const FakeObject& object) const;

  // Every object, depth first from the root, in child order.
  std::vector<const FakeObject*> all() const;
  void descendants(const FakeObject& object, std::vector<const FakeObject*>& out) const;

  // The value of a WAQL/return accessor ("id", "name", "path", "type", "parent", "parent.id",
  // property and reference names, an optional leading '@'); nullopt when the object has none.
  // versionYear chooses the spelling of the zero-latency property (see ASSUMPTIONS.md).
  std::optional<nlohmann::json> accessor(const FakeObject& object, const std::string& expression,
                                         int versionYear) const;

  // Edits (used by the edit URIs).
  FakeObject& add(FakeObject object);  // parent must exist; id assigned when empty
  void remove(const std::string& id);  // with its descendants
  void move(const std::string& id, const std::string& newParent);
  std::string unique_child_name(const FakeObject& parent, const std::string& wanted, const std::string& except) const;

 private:
  std::string root_;
  std::unordered_map<std::string, FakeObject> objects_;  // by upper-case id
  std::vector<std::string> languages_;
  int next_generated_ = 1;
};

// Case-insensitive (ASCII) helpers shared by the fake.
std::string upper_ascii(std::string text);
bool iequals(const std::string& a, const std::string& b);

}  // namespace fern_test
