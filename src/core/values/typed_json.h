#pragma once
// The typed value JSON: one value as a JSON object whose one member names its type. The
// records write their cells in it, and the Python exports their single values.
#include <string>

#include <nlohmann/json.hpp>

#include "core/values/varType.h"

namespace qv_object {

// The typed value object of a value: exactly one member, named by the alternative held
// ("int", "double", "bool", "string", "ReaProject*", "MediaItem*", "MediaItem_Take*",
// "MediaTrack*"), or by `untyped_name` for an untyped pointer. Pointers are written as their
// unsigned 64-bit value (null as 0).
nlohmann::json typed_json(const varType& value, const std::string& untyped_name = std::string());

}  // namespace qv_object
