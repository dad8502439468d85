#pragma once
// Readers of JSON values shared by the operations and the front ends.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace json_utility {

// The elements of a JSON array read as T, in order; other values give an empty list.
template <typename T>
std::vector<T> get_array(const nlohmann::json& value);

// Texts: the elements that are JSON strings, every other element skipped. Never raises for
// the shape of the value.
template <>
std::vector<std::string> get_array<std::string>(const nlohmann::json& value);

}  // namespace json_utility
