#include "sdk/waapi/AkJsonText.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "sdk/waapi/AkJsonTextDetail.h"

namespace AK {
namespace WwiseAuthoringAPI {
namespace detail {

namespace {
// rapidjson measures texts in 32-bit sizes: a longer text would go out cut short.
bool Fits(size_t length) { return length <= std::numeric_limits<rapidjson::SizeType>::max(); }

// rapidjson's validating writer reads every continuation byte a lead byte announces before it
// judges them, past the end of the text when its last character is cut short. Such a text is
// no UTF-8 anyway; it is refused here, so the writer never reads beyond a text.
bool LastCharacterWhole(const char* text, size_t length) {
  for (size_t i = length > 3 ? length - 3 : 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t announced = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (i + announced >= length) return false;
  }
  return true;
}
}  // namespace

bool WriteText(JsonWriter& w, const char* text, size_t length) {
  return Fits(length) && LastCharacterWhole(text, length) &&
         w.String(text, static_cast<rapidjson::SizeType>(length));
}

bool WriteNode(const AkJson& node, JsonWriter& w) {
  switch (node.GetType()) {
    case AkJson::Type::Empty:
      return w.Null();
    case AkJson::Type::Map: {
      if (!w.StartObject()) return false;
      for (const auto& member : node.GetMap()) {
        // rapidjson's writer writes a key exactly as it writes a string.
        if (!WriteText(w, member.first.data(), member.first.size())) return false;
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
      return WriteText(w, s.data(), s.size());
    }
    case T::Guid: {
      const std::string& s = v.GetGuidText();
      return WriteText(w, s.data(), s.size());
    }
  }
  return false;
}

namespace {
// For a real that from_chars found out of range: whether it is too large for a double rather
// than too small. Out of range, a number is either beyond 1.7e308 or below 2.5e-324, so the
// place of its first significant digit (plus the written exponent) tells them apart.
bool TooLarge(const char* p, const char* end) {
  if (p != end && *p == '-') ++p;
  const char* const e = std::find_if(p, end, [](char c) { return c == 'e' || c == 'E'; });
  const char* const point = std::find(p, e, '.');
  const char* const first = std::find_if(p, e, [](char c) { return c >= '1' && c <= '9'; });
  // The power of ten of the first significant digit, before the exponent.
  const int64_t place = first < point ? point - first - 1 : point - first;
  int64_t exponent = 0;
  bool below = false;
  if (e != end) {
    p = e + 1;
    if (p != end && (*p == '+' || *p == '-')) below = *p++ == '-';
    // Saturated well beyond any digit count a message can hold.
    for (; p != end; ++p) exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), int64_t{1} << 40);
  }
  return place + (below ? -exponent : exponent) >= 0;
}
}  // namespace

bool ReadNumber(const char* text, size_t length, Number& out) {
  const char* const end = text + length;
  const bool negative = length != 0 && *text == '-';
  if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
    // An integer takes the kind rapidjson itself gives it; one beyond 64 bits is a real.
    if (negative) {
      int64_t value = 0;
      const auto read = std::from_chars(text, end, value);
      if (read.ec == std::errc() && read.ptr == end) {
        out.kind = value >= std::numeric_limits<int32_t>::min() ? Number::Kind::Int : Number::Kind::Int64;
        out.i = value;
        return true;
      }
    } else {
      uint64_t value = 0;
      const auto read = std::from_chars(text, end, value);
      if (read.ec == std::errc() && read.ptr == end) {
        out.kind = value <= std::numeric_limits<uint32_t>::max() ? Number::Kind::Uint : Number::Kind::Uint64;
        out.u = value;
        return true;
      }
    }
  }
  // from_chars rounds correctly and in no locale. Out of range it leaves the value untouched
  // and reports the same error for both ends, so which end is decided from the text.
  double value = 0.0;
  const auto read = std::from_chars(text, end, value);
  if (read.ptr != end) return false;
  if (read.ec == std::errc::result_out_of_range) {
    value = TooLarge(text, end) ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  } else if (read.ec != std::errc()) {
    return false;
  }
  out.kind = Number::Kind::Double;
  out.d = value;
  return true;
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
