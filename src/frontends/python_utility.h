#pragma once
// JSON forms of values and records for the exports called by a Python caller.
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/typed_json.h"
#include "core/values/varType.h"

namespace python_utility {

// The typed value object of a value (qv_object::typed_json): `key` names the member of an
// untyped pointer.
nlohmann::json varType_to_json(const varType& value, const std::string& key = std::string());

// The result text of a JSON value: compact, non-ASCII as raw UTF-8. A string that is not
// valid UTF-8 throws (nlohmann::json::type_error), so a broken text never reaches a caller.
std::string to_result_text(const nlohmann::json& value);

// The result text of varType_to_json(value, "") in the caller's buffer.
void varType_to_jsonStr(const varType& value, char* buffer, int size);

// The value a typed value text names by the first member of its object (in key order):
// "int" from an integer (its low 32 bits), a float (cut toward zero) or a boolean; "double"
// from any number; "bool" from a boolean; "string" and the four host pointer names
// ("ReaProject*", "MediaItem*", "MediaItem_Take*", "MediaTrack*") from a JSON string only,
// each as the text alternative. Anything else - text that is not JSON, another first member,
// a value of a kind its member does not take, a value that is no object - is no value (the
// null void*). So a pointer written by varType_to_json reads back as no value: a caller
// cannot smuggle a host pointer through a property value. Never throws.
varType jsonStr_to_verType(std::string text);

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

// A JSON array of one typed value object per element, in order. Exists for texts:
// [{"string": t1}, {"string": t2}, ...].
template <typename T>
nlohmann::json array_to_typeJson(std::vector<T> list);
template <>
nlohmann::json array_to_typeJson<std::string>(std::vector<std::string> list);

// ---- text streams ----------------------------------------------------------------------
// A pool of text streams a Python caller reads one text at a time, each stream known to the
// caller by the address of its queue. Nothing in the library fills it yet.
using TextStream = std::queue<std::string>;
extern std::vector<std::shared_ptr<TextStream>> StreamPool;

// The front text of the stream whose queue is at `handle`, taken off the stream. An empty
// stream is dropped from the pool on the read that finds it empty. No such stream, or an
// empty one, gives "".
std::string get_stream(void* handle);

}  // namespace python_utility
