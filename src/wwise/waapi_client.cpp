#include "wwise/waapi_client.h"

#include <cstring>
#include <string>

#include "core/errors/qv_error.h"

namespace qv_waapi_client {

std::unique_ptr<AK::WwiseAuthoringAPI::Client> waapi_client;
int version_year = 0;

namespace {
constexpr int kDefaultConnectTimeoutMs = 5000;

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_utf8(const char* text, size_t length) {
  for (size_t i = 0; i < length;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t follow;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead byte
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (length - i <= follow) return false;
    const unsigned char second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (size_t k = 2; k <= follow; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += follow + 1;
  }
  return true;
}
bool is_utf8(const std::string& text) { return is_utf8(text.data(), text.size()); }

// Every text and key of a request tree. Request trees are the library's own, a few levels deep.
bool texts_are_utf8(const AkJson& node) {
  switch (node.GetType()) {
    case AkJson::Type::Map:
      for (const auto& member : node.GetMap()) {
        if (!is_utf8(member.first) || !texts_are_utf8(member.second)) return false;
      }
      return true;
    case AkJson::Type::Array:
      for (const AkJson& item : node.GetArray()) {
        if (!texts_are_utf8(item)) return false;
      }
      return true;
    case AkJson::Type::Variant:
      return is_utf8(node.GetVariant().GetString()) && is_utf8(node.GetVariant().GetGuidText());
    case AkJson::Type::Empty:
      break;
  }
  return true;
}
}  // namespace

int connect_to_wwise(const char* address, int port, int timeoutMs) {
  disconect_wwise();
  waapi_client = std::make_unique<AK::WwiseAuthoringAPI::Client>();
  const int limit = timeoutMs > 0 ? timeoutMs : kDefaultConnectTimeoutMs;
  if (!waapi_client->Connect(address, static_cast<unsigned int>(port), nullptr, limit)) {
    return qv_error::WwiseConnectFailed;
  }
  if (!waapi_client->IsConnected()) return qv_error::WwiseNotConnected;
  AkJson args(AkJson::Type::Map);
  AkJson options(AkJson::Type::Map);
  AkJson result;
  if (!waapi_client->Call("ak.wwise.core.getInfo", args, options, result, -1)) return qv_error::WaapiCallFailed;
  // A reply without "version"."year" leaves the year as it was rather than inventing one.
  const AkJson& year = result["version"]["year"];
  if (year.IsVariant() && year.GetVariant().IsNumber()) version_year = year.GetVariant().GetInt32();
  return 0;
}

void disconect_wwise() {
  if (!waapi_client) return;
  if (waapi_client->IsConnected()) waapi_client->Disconnect();
  waapi_client.reset();
}

int call(const char* uri, AkJson& args, AkJson& options, AkJson& result) {
  if (!waapi_client || !waapi_client->IsConnected()) return qv_error::WwiseNotConnected;
  // JSON text is UTF-8, and a request holding other bytes is no JSON: what a peer does with it
  // is its own affair (a silent drop leaves the call waiting for ever), and the kit may send it
  // as it stands. So such a request is refused here, like one WAAPI refuses, and never sent.
  if ((uri != nullptr && !is_utf8(uri, std::strlen(uri))) || !texts_are_utf8(args) || !texts_are_utf8(options)) {
    return qv_error::WaapiCallFailed;
  }
  return waapi_client->Call(uri, args, options, result, -1) ? 0 : qv_error::WaapiCallFailed;
}

std::shared_ptr<AkJson> call(const char* uri, AkJson& args) {
  AkJson options(AkJson::Type::Map);
  return call(uri, args, options);
}

std::shared_ptr<AkJson> call(const char* uri, AkJson& args, AkJson& options) {
  auto result = std::make_shared<AkJson>();
  const int code = call(uri, args, options, *result);
  if (code != 0) throw qv_error::CommonExeption(code);
  return result;
}

int call_set(const char* uri, const char* /*topic*/, AkJson& args, AkJson& result) {
  AkJson options(AkJson::Type::Map);
  return call(uri, args, options, result);
}

int call_set(const char* uri, const char* topic, AkJson& args, AkJson& result, AkJson& /*extra*/) {
  return call_set(uri, topic, args, result);
}

varType to_varType(AkVariant& value) {
  using T = AkVariant::Type;
  switch (value.GetType()) {
    case T::Int8:
    case T::Int16:
    case T::Int32:
      return varType(static_cast<int>(value.GetInt32()));
    case T::Int64:
      return varType(static_cast<double>(value.GetInt64()));
    case T::Real32:
    case T::Real64:
      return varType(value.GetReal64());
    case T::Bool:
      return varType(value.GetBoolean());
    case T::String:
      return varType(value.GetString());
    default:
      return varType(static_cast<void*>(nullptr));
  }
}

AkVariant to_AkVariant(varType value) {
  struct Visitor {
    AkVariant operator()(int v) const { return AkVariant(static_cast<int32_t>(v)); }
    AkVariant operator()(double v) const { return AkVariant(v); }
    AkVariant operator()(bool v) const { return AkVariant(v); }
    AkVariant operator()(const std::string& v) const { return AkVariant(v.c_str()); }
    AkVariant operator()(ReaProject* p) const { return AkVariant(p != nullptr); }
    AkVariant operator()(MediaItem* p) const { return AkVariant(p != nullptr); }
    AkVariant operator()(MediaItem_Take* p) const { return AkVariant(p != nullptr); }
    AkVariant operator()(MediaTrack* p) const { return AkVariant(p != nullptr); }
    AkVariant operator()(void* p) const { return AkVariant(p != nullptr); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace qv_waapi_client
