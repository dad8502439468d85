#include "core/utility/json_utility.h"

namespace json_utility {

template <>
std::vector<std::string> get_array<std::string>(const nlohmann::json& value) {
  std::vector<std::string> texts;
  if (!value.is_array()) return texts;
  texts.reserve(value.size());
  for (const nlohmann::json& element : value) {
    if (element.is_string()) texts.push_back(element.get_ref<const std::string&>());
  }
  return texts;
}

}  // namespace json_utility
