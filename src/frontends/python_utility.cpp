#include "frontends/python_utility.h"

#include "core/utility/common.h"

namespace python_utility {

nlohmann::json varType_to_json(const varType& value, const std::string& key) {
  return qv_object::typed_json(value, key);
}

void varType_to_jsonStr(const varType& value, char* buffer, int size) {
  qv_utility::strcpy(buffer, size, qv_object::typed_json(value).dump());
}

}  // namespace python_utility
