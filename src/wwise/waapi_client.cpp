#include "wwise/waapi_client.h"

#include "core/errors/qv_error.h"

namespace qv_waapi_client {

std::unique_ptr<AK::WwiseAuthoringAPI::Client> waapi_client;
int version_year = 0;

namespace {
constexpr int kDefaultConnectTimeoutMs = 5000;
}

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
