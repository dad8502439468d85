#pragma once
// Internal to the kit: the rapidjson side of AkJsonText, shared with the WAMP messages.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "sdk/waapi/AkJson.h"

namespace AK {
namespace WwiseAuthoringAPI {
namespace detail {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// False when the tree holds a value JSON cannot carry.
bool WriteNode(const AkJson& node, JsonWriter& writer);
AkJson ReadNode(const rapidjson::Value& value);

}  // namespace detail
}  // namespace WwiseAuthoringAPI
}  // namespace AK
