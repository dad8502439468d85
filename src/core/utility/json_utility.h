#pragma once
// Readers of JSON values shared by the operations and the front ends.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "sdk/host/reaper_types.h"

namespace json_utility {

// The elements of a JSON array read as T, in order; other values give an empty list.
template <typename T>
std::vector<T> get_array(const nlohmann::json& value);

// Texts: the elements that are JSON strings, every other element skipped. Never raises for
// the shape of the value.
template <>
std::vector<std::string> get_array<std::string>(const nlohmann::json& value);

// Host media items: each element that is an object carrying a member "MediaItem*" gives the
// item pointer that member holds as a number (an integer as its 64-bit pattern, a negative
// one wrapping; a float cut toward zero). Other elements add nothing. A "MediaItem*" member
// holding anything but a number raises nlohmann::json::type_error: a caller that passes such
// a list has passed no list at all. The pointers are not checked against the host.
template <>
std::vector<MediaItem*> get_array<MediaItem*>(const nlohmann::json& value);

}  // namespace json_utility
