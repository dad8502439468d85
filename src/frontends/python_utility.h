#pragma once
// JSON forms of values and records for the exports called by a Python caller.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/typed_json.h"
#include "core/values/varType.h"

namespace python_utility {

// The typed value object of a value (qv_object::typed_json): `key` names the member of an
// untyped pointer.
nlohmann::json varType_to_json(const varType& value, const std::string& key = std::string());

// The compact JSON text of varType_to_json(value, "") in the caller's buffer.
void varType_to_jsonStr(const varType& value, char* buffer, int size);

// A JSON array of each record's to_json() (null for a record without a set field).
template <typename T>
nlohmann::json qvListArray_to_json(const std::vector<T>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const T& element : list) out.push_back(element.to_json());
  return out;
}
template <typename T>
nlohmann::json qvListArray_to_json(const std::vector<std::shared_ptr<T>>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const std::shared_ptr<T>& element : list) out.push_back(element ? element->to_json() : nlohmann::json());
  return out;
}

// One record per element of a JSON array, built with the record's constructor from JSON;
// anything but an array gives an empty vector.
template <typename T>
std::vector<T> json_to_qvListArray(const nlohmann::json& value) {
  std::vector<T> out;
  if (!value.is_array()) return out;
  out.reserve(value.size());
  for (const nlohmann::json& element : value) out.emplace_back(element);
  return out;
}

}  // namespace python_utility
