/*
 * Turns values into compact typed JSON texts for the exports and reads a typed value text back,
 * with the null void* as the result of every mismatch or parse error. It also holds the pool of
 * text streams, where the caller's handle is matched against the address of each queue and one
 * text is taken per call.
 */
#include "frontends/python_utility.h"

#include <utility>

#include "core/utility/common.h"
#include "core/values/qv_List.h"

namespace python_utility {

std::vector<std::shared_ptr<TextStream>> StreamPool;

nlohmann::json varType_to_json(const varType& value, const std::string& key) {
  return qv_object::typed_json(value, key);
}

std::string to_result_text(const nlohmann::json& value) {
  // An indent of -1 gives compact output, and false for ensure_ascii keeps UTF-8 raw; the strict
  // handler throws on invalid UTF-8 instead of replacing it.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

void varType_to_jsonStr(const varType& value, char* buffer, int size) {
  qv_utility::strcpy(buffer, size, to_result_text(qv_object::typed_json(value)));
}

namespace {

// This is the shared no-value result that every failure path in this file returns.
const varType kNoValue = static_cast<void*>(nullptr);

bool names_host_pointer(const std::string& key) {
  return key == "ReaProject*" || key == "MediaItem*" || key == "MediaItem_Take*" || key == "MediaTrack*";
}

// The value of the first member, read as its key says.
varType read_typed(const std::string& key, const nlohmann::json& value) {
  if (key == "int") {
    // A boolean is accepted for "int": true reads as 1 and false as 0.
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number()) return qv_object::json_number_to_int(value);
  } else if (key == "double") {
    if (value.is_number()) return value.get<double>();
  } else if (key == "bool") {
    if (value.is_boolean()) return value.get<bool>();
  } else if (key == "string" || names_host_pointer(key)) {
    if (value.is_string()) return value.get<std::string>();
  }
  return kNoValue;
}

}  // namespace

varType jsonStr_to_verType(std::string text) {
  try {
    // A malformed text or a text with comments throws here, and the catch below turns that into no
    // value.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, true, false);
    // Only an object's first member can carry a key of the table; the first element of an
    // array (key "0") and a bare value (key "") never do.
    if (!parsed.is_object() || parsed.empty()) return kNoValue;
    // Object members iterate in key order, so "first" is the smallest key: {"string":"a","int":1}
    // reads as the int 1.
    const auto first = parsed.begin();
    return read_typed(first.key(), first.value());
  } catch (...) {
    return kNoValue;
  }
}

template <>
nlohmann::json array_to_typeJson<std::string>(std::vector<std::string> list) {
  nlohmann::json out = nlohmann::json::array();
  for (std::string& text : list) out.push_back(nlohmann::json{{"string", std::move(text)}});
  return out;
}

std::string get_stream(void* handle) {
  for (auto stream = StreamPool.begin(); stream != StreamPool.end(); ++stream) {
    if (static_cast<void*>(stream->get()) != handle) continue;
    if ((*stream)->empty()) {
      // The erase invalidates the iterator, so the function must return at once.
      StreamPool.erase(stream);
      return std::string();
    }
    std::string text = std::move((*stream)->front());
    (*stream)->pop();
    return text;
  }
  return std::string();
}

}  // namespace python_utility
