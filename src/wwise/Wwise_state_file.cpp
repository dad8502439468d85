// The state modifications of an object, read from the work-unit file Wwise stores it in: the
// state groups it follows and the property values it changes per state, matched with the
// states the authoring application lists for each group.
#include <charconv>
#include <filesystem>
#include <map>
#include <type_traits>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "core/utility/common.h"
#include "core/utility/xml_utility.h"
#include "core/values/qv_Path.h"
#include "wwise/Wwise.h"
#include "wwise/wwise_frame.h"

namespace qv_api {
namespace Wwise {

namespace fs = std::filesystem;
namespace xml = qv_utility::xml;
using qv_object::qv_WwiseState;
using qv_object::qv_WwiseStateGroup;
using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

using StateGroups = std::shared_ptr<std::vector<qv_WwiseStateGroup>>;

// A library text made from UTF-8.
xercesc::TranscodeFromStr library_text(const std::string& text) {
  return xercesc::TranscodeFromStr(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
}

// Wwise runs here under a Windows layer that shows the user's home folder as a drive and the
// file-system root as another: "Y:\Game\x.wwu" is $HOME/Game/x.wwu, "Z:\Volumes\Data\x.wwu"
// is /Volumes/Data/x.wwu.
std::string local_work_unit_path(const std::string& reported) {
  std::vector<std::string> pieces = qv_utility::split(reported, "\\");
  // Without a backslash it is no path Wwise reports: there is no file to look for.
  if (pieces.size() < 2) throw qv_error::CommonExeption(qv_error::FileNotFound);
  pieces[0].clear();
  if (pieces[1] != "Volumes") pieces.insert(pieces.begin() + 1, qv_utility::get_env("HOME"));
  return qv_utility::join(pieces, "/");
}

const std::string& required_text(const varType& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text == nullptr) throw qv_error::CommonExeption(qv_error::Unexpected);
  return *text;
}

// The first element named `tag` below the object's element in document order, leaving out
// everything inside its "ChildrenList": the state information of the objects below it is
// theirs, not the object's. Walks without recursion, so no nesting depth can exhaust the stack.
DOMElement* own_element(DOMElement* object, const XMLCh* tag) {
  if (object == nullptr) return nullptr;
  DOMNode* node = object->getFirstChild();
  while (node != nullptr) {
    bool descend = false;
    if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
      const XMLCh* name = static_cast<DOMElement*>(node)->getTagName();
      if (xercesc::XMLString::equals(name, tag)) return static_cast<DOMElement*>(node);
      descend = !xercesc::XMLString::equals(name, u"ChildrenList") && node->getFirstChild() != nullptr;
    }
    if (descend) {
      node = node->getFirstChild();
      continue;
    }
    while (node != object && node->getNextSibling() == nullptr) node = node->getParentNode();
    if (node == object) return nullptr;
    node = node->getNextSibling();
  }
  return nullptr;
}

// What the object's element says: the groups it follows (file order, repeats kept) and its
// custom states by state identifier (the first one for a state wins).
struct StateInfo {
  std::vector<std::string> groupNames;
  std::map<std::string, qv_WwiseState> states;
};

StateInfo read_state_info(DOMElement* object, const std::vector<std::string>& targetPropertyList) {
  StateInfo info;
  for (DOMElement* group : xml::get_children(own_element(object, u"StateGroupList"), "StateGroupInfo")) {
    info.groupNames.push_back(xml::get_attribute(xml::get_element(group, "StateGroupRef"), "Name"));
  }
  for (DOMElement* custom : xml::get_children(own_element(object, u"CustomStateList"), "CustomState")) {
    qv_WwiseState state;
    DOMElement* ref = xml::get_element(custom, "StateRef");
    state.ID->set(xml::get_attribute(ref, "ID"));
    state.Name->set(xml::get_attribute(ref, "Name"));
    DOMElement* inner = xml::get_element(custom, "CustomState");
    state.CustomStateID->set(xml::get_attribute(inner, "ID"));
    state.CustomStateName->set(xml::get_attribute(inner, "Name"));
    state.ShortID->set(xml::get_attribute(inner, "ShortID"));
    for (DOMElement* property : xml::get_children(xml::get_element(inner, "PropertyList"), "Property")) {
      std::string name = xml::get_attribute(property, "Name");
      if (!targetPropertyList.empty() && !qv_utility::is_contain(targetPropertyList, name)) continue;
      state.set_property(std::move(name), xml::get_attribute(property, "Value"));
    }
    info.states.emplace(state.ID->value, state);
  }
  return info;
}

// The property type names and value texts of work-unit files.
const char* type_name(bool) { return "bool"; }
const char* type_name(short) { return "int16"; }
const char* type_name(int) { return "int32"; }
const char* type_name(double) { return "Real64"; }

std::string value_text(bool value) { return value ? "True" : "False"; }
std::string value_text(short value) { return std::to_string(value); }
std::string value_text(int value) { return std::to_string(value); }
// Six digits after the point, whatever the process locale.
std::string value_text(double value) {
  char buffer[400];  // enough for the largest double written in full
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, written.ptr);
}

void set_attribute(DOMElement* element, const std::string& name, const std::string& value) {
  if (element != nullptr) element->setAttribute(library_text(name).str(), library_text(value).str());
}

}  // namespace

StateGroups Wwise_GetStateModification(std::string itemID, std::vector<std::string> targetStateGroup,
                                       std::vector<std::string> targetPropertyList) {
  return frame::run([&] {
    const varType reported = Wwise_GetProperty(itemID, "workunit.filePath", "");
    return Wwise_GetStateModificationFromFile(itemID, local_work_unit_path(required_text(reported)),
                                              std::move(targetStateGroup), std::move(targetPropertyList));
  });
}

StateGroups Wwise_GetStateModificationFromFile(std::string itemID, std::string whorkUnitFilePath,
                                               std::vector<std::string> targetStateGroup,
                                               std::vector<std::string> targetPropertyList) {
  return frame::run([&] {
    const qv_object::qv_Path path(whorkUnitFilePath);
    const std::string file = qv_utility::utf8_to_multi(path.FilePath->value);
    const fs::file_status status = fs::status(file);
    if (!fs::exists(status)) throw qv_error::CommonExeption(qv_error::FileNotFound);
    // Only a file can be a work unit. The parser would fail on a folder too, but leaks while
    // doing so, and would wait forever on a pipe or read a device without end.
    if (!fs::is_regular_file(status)) throw qv_error::CommonExeption(qv_error::Unexpected);

    auto result = std::make_shared<std::vector<qv_WwiseStateGroup>>();
    // A path that is not text fails here with 1, not as a failure of the element finder.
    const std::string objectPath = required_text(Wwise_GetProperty(itemID, "Path", ""));

    std::unique_ptr<xml::parser_holder> holder = xml::init_xml();
    if (holder == nullptr) throw qv_error::CommonExeption(qv_error::Unexpected);
    // Read as a local file: the path is never taken for a URL. Any failure of the library
    // while reading fails the whole call; no partial result is handed out.
    holder->parser->parse(xercesc::LocalFileInputSource(library_text(file).str()));
    DOMDocument* document = holder->parser->getDocument();

    DOMElement* object = nullptr;
    try {
      object = GetElement_ByWorkUnitPath_ActorMixer(document != nullptr ? document->getDocumentElement() : nullptr,
                                                    objectPath);
    } catch (...) {
      throw qv_error::CommonExeption(qv_error::WorkUnitUnexpected);
    }
    const StateInfo info = read_state_info(object, targetPropertyList);

    for (const std::string& name : info.groupNames) {
      if (!targetStateGroup.empty() && !qv_utility::is_contain(targetStateGroup, name)) continue;
      const StateSet set = Wwise_GetStateSet(name, true);
      if (set.first->ID->value.empty()) continue;
      qv_WwiseStateGroup group;
      group.ID->set(set.first->ID->value);
      group.Name->set(set.first->Name->value);
      group.State->set(std::make_shared<std::vector<qv_WwiseState>>());
      for (const qv_object::qv_WwiseObject& state : *set.second) {
        auto found = info.states.find(state.ID->value);
        if (found != info.states.end()) group.State->value->push_back(found->second);
      }
      result->push_back(group);
    }
    return result;
  });
}

DOMElement* GetElement_ByWorkUnitPath_ActorMixer(DOMElement* documentElement, std::string objectPath) {
  // Piece 0 is before the leading backslash and piece 1 the hierarchy: neither is compared.
  const std::vector<std::string> pieces = qv_utility::split(objectPath, "\\");
  if (xml::get_attribute(documentElement, "Type") != "WorkUnit") {
    throw qv_error::CommonExeption(qv_error::WorkUnitUnexpected);
  }
  const std::vector<DOMElement*> audioObjects = xml::get_children(documentElement, "AudioObjects");
  if (audioObjects.empty()) throw qv_error::CommonExeption(qv_error::WorkUnitUnexpected);
  const std::vector<DOMElement*> workUnits = xml::get_children(audioObjects.front(), "WorkUnit");

  // Folders between the hierarchy and the work unit name no work unit and are passed over.
  DOMElement* current = nullptr;
  size_t next = 2;
  for (; next < pieces.size() && current == nullptr; ++next) {
    current = xml::get_children_by_attr(workUnits, "Name", pieces[next]);
  }
  for (; current != nullptr && next < pieces.size(); ++next) {
    current = xml::get_child_by_attr(xml::get_element(current, "ChildrenList"), "Name", pieces[next], "");
  }
  return current;
}

void SetStatePropertyList(DOMDocument* document, DOMElement* owner, DOMElement* other, qv_WwiseState& state) {
  state.for_each_property([&](const char* name, const auto& cell) {
    if (!cell->is_set) return;
    xml::get_or_add_element_byAttr(document, other, "Property", "Name", name);
    DOMElement* list = xml::get_or_add_element(document, owner, "PropertyList");
    DOMElement* property = xml::add_newElement(document, list, "Property");
    set_attribute(property, "Name", name);
    set_attribute(property, "Type", type_name(cell->value));
    set_attribute(property, "Value", value_text(cell->value));
  });
}

}  // namespace Wwise
}  // namespace qv_api
