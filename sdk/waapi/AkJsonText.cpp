#include "sdk/waapi/AkJsonText.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sdk/waapi/AkJsonTextDetail.h"

namespace AK {
namespace WwiseAuthoringAPI {
namespace detail {

namespace {
// rapidjson measures texts in 32-bit sizes: a longer text would go out cut short.
bool Fits(const std::string& text) { return text.size() <= std::numeric_limits<rapidjson::SizeType>::max(); }
}  // namespace

bool WriteNode(const AkJson& node, JsonWriter& w) {
  switch (node.GetType()) {
    case AkJson::Type::Empty:
      return w.Null();
    case AkJson::Type::Map: {
      if (!w.StartObject()) return false;
      for (const auto& member : node.GetMap()) {
        if (!Fits(member.first)) return false;
        if (!w.Key(member.first.data(), static_cast<rapidjson::SizeType>(member.first.size()))) return false;
        if (!WriteNode(member.second, w)) return false;
      }
      return w.EndObject();
    }
    case AkJson::Type::Array: {
      if (!w.StartArray()) return false;
      for (const auto& item : node.GetArray()) {
        if (!WriteNode(item, w)) return false;
      }
      return w.EndArray();
    }
    case AkJson::Type::Variant:
      break;
  }
  const AkVariant& v = node.GetVariant();
  using T = AkVariant::Type;
  switch (v.GetType()) {
    case T::None:
      return w.Null();
    case T::Int8:
    case T::Int16:
    case T::Int32:
      return w.Int(v.GetInt32());
    case T::Int64:
      return w.Int64(v.GetInt64());
    case T::UInt8:
    case T::UInt16:
    case T::UInt32:
      return w.Uint(v.GetUInt32());
    case T::UInt64:
      return w.Uint64(v.GetUInt64());
    case T::Real32:
    case T::Real64: {
      // rapidjson refuses NaN and infinity (returns false) unless told otherwise: keep it so.
      const double d = v.GetReal64();
      if (!std::isfinite(d)) return false;
      return w.Double(d);
    }
    case T::Bool:
      return w.Bool(v.GetBoolean());
    case T::String: {
      const std::string& s = v.GetString();
      if (!Fits(s)) return false;
      return w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    }
    case T::Guid: {
      const std::string& s = v.GetGuidText();
      if (!Fits(s)) return false;
      return w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    }
  }
  return false;
}

namespace {
AkJson ReadScalar(const rapidjson::Value& value) {
  if (value.IsString()) return AkJson(AkVariant(std::string(value.GetString(), value.GetStringLength())));
  if (value.IsBool()) return AkJson(AkVariant(value.GetBool()));
  if (value.IsNull()) return AkJson(AkVariant());
  // Numbers: an integer is typed by its range, everything else is a 64-bit real.
  if (value.IsInt()) return AkJson(AkVariant(static_cast<int32_t>(value.GetInt())));
  if (value.IsUint()) return AkJson(AkVariant(static_cast<uint32_t>(value.GetUint())));
  if (value.IsInt64()) return AkJson(AkVariant(static_cast<int64_t>(value.GetInt64())));
  if (value.IsUint64()) return AkJson(AkVariant(static_cast<uint64_t>(value.GetUint64())));
  return AkJson(AkVariant(value.GetDouble()));
}
}  // namespace

AkJson ReadNode(const rapidjson::Value& root) {
  // Built with a stack of its own rather than by recursion: replies arrive on CivetWeb's
  // receiving thread, whose stack is small (100 KB).
  struct Open {
    const rapidjson::Value* value;
    AkJson* node;
    rapidjson::SizeType next;
  };
  std::vector<Open> open;
  // Scalars are filled in at once; containers are opened and filled by the loop below.
  auto begin = [&open](const rapidjson::Value& value, AkJson& node) {
    if (value.IsObject()) {
      node = AkJson(AkJson::Type::Map);
      open.push_back({&value, &node, 0});
    } else if (value.IsArray()) {
      node = AkJson(AkJson::Type::Array);
      node.GetArray().reserve(value.Size());  // elements never move while their children are filled
      open.push_back({&value, &node, 0});
    } else {
      node = ReadScalar(value);
    }
  };
  AkJson out;
  begin(root, out);
  while (!open.empty()) {
    Open& top = open.back();
    const rapidjson::Value& value = *top.value;
    if (value.IsObject()) {
      if (top.next == value.MemberCount()) {
        open.pop_back();
        continue;
      }
      const auto member = value.MemberBegin() + top.next++;
      auto& map = top.node->GetMap();
      const size_t before = map.size();
      auto it = map.emplace_hint(map.end(), std::string(member->name.GetString(), member->name.GetStringLength()),
                                 AkJson());
      if (map.size() != before) begin(member->value, it->second);  // a repeated key keeps its first value
    } else {
      if (top.next == value.Size()) {
        open.pop_back();
        continue;
      }
      auto& array = top.node->GetArray();
      array.emplace_back();
      begin(value[top.next++], array.back());
    }
  }
  return out;
}

}  // namespace detail

bool AppendJsonText(const AkJson& node, std::string& out) {
  rapidjson::StringBuffer buffer;
  detail::JsonWriter writer(buffer);
  if (!detail::WriteNode(node, writer)) return false;
  out.append(buffer.GetString(), buffer.GetSize());
  return true;
}

bool ParseJsonText(const char* text, size_t length, AkJson& out) {
  rapidjson::Document doc;
  rapidjson::CrtAllocator parseAllocator;
  if (!detail::ParseBounded(doc, text, length, &parseAllocator)) return false;
  out = detail::ReadNode(doc);
  return true;
}

}  // namespace WwiseAuthoringAPI
}  // namespace AK
