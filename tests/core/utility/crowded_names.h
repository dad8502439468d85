#pragma once
// Names chosen to crowd one slot of the table in which the DOM pools element and attribute
// names, as a hostile work unit would choose them.
#include <xercesc/util/XMLString.hpp>

#include <string>
#include <vector>

#include "core/utility/xml_utility.h"

namespace fern_test {

// The slot of the DOM's name table that an ASCII name falls into.
inline size_t dom_name_slot(const std::string& name) {
  const std::u16string wide(name.begin(), name.end());
  return xercesc::XMLString::hash(wide.c_str(), qv_utility::xml::dom_name_table_slots);
}

// `count` names of the form prefix + number that all fall into `slot`.
inline std::vector<std::string> names_in_slot(size_t slot, size_t count, const std::string& prefix) {
  std::vector<std::string> names;
  for (size_t i = 0; names.size() < count; ++i) {
    std::string name = prefix + std::to_string(i);
    if (dom_name_slot(name) == slot) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace fern_test
