// Reads of one Wwise object: a single property, the fixed property list, existence, and the
// display names of enumeration values.
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/waql.h"
#include "wwise/wwise_frame.h"
#include "wwise/wwise_read.h"

namespace qv_api {
namespace Wwise {

using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

namespace {
// The value of one return expression: a map (a reference or an object accessor) gives its
// "id", or no value when that is the null GUID; a scalar converts by its kind.
varType property_value(const AkJson& node) {
  // A reference comes back as a map; its "id" is the whole answer. A missing id, one that is not a
  // scalar, or the null GUID all give the null-pointer alternative, which stands for "no value".
  if (node.IsMap()) {
    const AkJson& id = node["id"];
    if (!id.IsVariant()) return varType(static_cast<void*>(nullptr));
    const std::string& text = id.GetVariant().GetString();
    if (text == NULL_GUID) return varType(static_cast<void*>(nullptr));
    return varType(text);
  }
  // A scalar converts by its kind through to_varType, so an integer reply stays int and a real
  // stays double.
  if (node.IsVariant()) {
    AkVariant scalar = node.GetVariant();
    return qv_waapi_client::to_varType(scalar);
  }
  // Arrays, or anything that is neither map nor scalar, also read as no value.
  return varType(static_cast<void*>(nullptr));
}
}  // namespace

// An empty property name fails with PropertyMissing before any query is sent. The language option
// is added only when language is non-empty.
int Wwise_GetProperty(std::string itemID, std::string propertyName, varType& value, std::string language) {
  return frame::run([&] {
    if (propertyName.empty()) throw qv_error::CommonExeption(qv_error::PropertyMissing);
    AkJson options = read::return_options({propertyName.c_str()});
    if (!language.empty()) options.GetMap().emplace("language", AkJson(AkVariant(language.c_str())));
    AkJson result;
    frame::check(read::query(waql::format("$ from object \"%s\"", itemID), std::move(options), result));
    // Only the first matching object is read. A reply that lacks the key means the property does
    // not exist for that object, and that is reported as PropertyMissing rather than as a null
    // value.
    const AkJson& entry = read::first_entry(result);
    if (!entry.HasKey(propertyName)) throw qv_error::CommonExeption(qv_error::PropertyMissing);
    value = property_value(entry[propertyName]);
    return 0;
  });
}

// The inner call's code is ignored. v starts as int 0, so a failed read, or a property that
// arrives as an int, returns 1 and leaves value unchanged. Only a double reply, for example Volume
// -3.5, sets value and returns 0.
int Wwise_GetProperty(std::string itemID, std::string propertyName, double& value, std::string language) {
  varType v = 0;
  Wwise_GetProperty(std::move(itemID), std::move(propertyName), v, std::move(language));
  if (const double* d = std::get_if<double>(&v)) {
    value = *d;
    return 0;
  }
  return 1;
}

// On failure v keeps its initial int 0, which by value looks the same as an integer property that
// is 0.
varType Wwise_GetProperty(std::string itemID, std::string propertyName, std::string language) {
  varType v = 0;
  Wwise_GetProperty(std::move(itemID), std::move(propertyName), v, std::move(language));
  return v;
}

namespace {
// A failed read, or a value of another kind, gives T{}: 0, false, 0.0 or an empty string. The
// caller cannot tell these apart from real values.
template <class T>
T typed_property(std::string itemID, std::string propertyName, std::string language) {
  varType v = Wwise_GetProperty(std::move(itemID), std::move(propertyName), std::move(language));
  if (T* held = std::get_if<T>(&v)) return std::move(*held);
  return T{};
}
}  // namespace

// Each specialization forwards to typed_property, so a kind mismatch returns the default value
// instead of failing.
template <>
int Wwise_GetProperty<int>(std::string itemID, std::string propertyName, std::string language) {
  return typed_property<int>(std::move(itemID), std::move(propertyName), std::move(language));
}
template <>
bool Wwise_GetProperty<bool>(std::string itemID, std::string propertyName, std::string language) {
  return typed_property<bool>(std::move(itemID), std::move(propertyName), std::move(language));
}
template <>
double Wwise_GetProperty<double>(std::string itemID, std::string propertyName, std::string language) {
  return typed_property<double>(std::move(itemID), std::move(propertyName), std::move(language));
}
template <>
std::string Wwise_GetProperty<std::string>(std::string itemID, std::string propertyName, std::string language) {
  return typed_property<std::string>(std::move(itemID), std::move(propertyName), std::move(language));
}

int Wwise_GetPropertyList(std::string itemID, qv_object::qv_WwiseObject& out) {
  return frame::run([&] {
    // Wwise before 2022 spells the zero-latency property "IsZeroLantency".
    const char* zeroLatency = qv_waapi_client::version_year >= 2022 ? "IsZeroLatency" : "IsZeroLantency";
    AkJson options = read::return_options({"ID", "Name", "Path", "Volume", "Pitch", "Lowpass", "Highpass",
                                           "MakeUpGain", "OutputBusVolume", "OutputBusLowpass", "OutputBusHighpass",
                                           "InitialDelay", "IsStreamingEnabled", "IsNonCachable", zeroLatency,
                                           "PreFetchLength", "VolumeOffset", "BusVolume", "OutputBus.id",
                                           "OutputBus.name"});
    AkJson result;
    frame::check(read::query(waql::format("$ from object \"%s\"", itemID), std::move(options), result));
    const AkJson& e = read::first_entry(result);
    // The argument is stored first; the reply's "ID" is then read over it.
    out.ID->set(itemID);
    read::text(e, "ID", out.ID);
    read::text(e, "Name", out.Name);
    read::text(e, "Path", out.Path);
    read::real(e, "Volume", out.Volume);
    read::integer(e, "Pitch", out.Pitch);
    read::integer(e, "Lowpass", out.Lowpass);
    read::integer(e, "Highpass", out.Highpass);
    read::real(e, "MakeUpGain", out.MakeUpGain);
    read::real(e, "OutputBusVolume", out.OutputBusVolume);
    read::integer(e, "OutputBusLowpass", out.OutputBusLowpass);
    read::integer(e, "OutputBusHighpass", out.OutputBusHighpass);
    read::real(e, "InitialDelay", out.InitialDelay);
    read::boolean(e, "IsStreamingEnabled", out.IsStreamingEnabled);
    read::boolean(e, "IsNonCachable", out.IsNonCachable);
    read::boolean(e, zeroLatency, out.IsZeroLatency);
    read::integer(e, "PreFetchLength", out.PreFetchLength);
    read::real(e, "VolumeOffset", out.VolumeOffset);
    read::real(e, "BusVolume", out.BusVolume);
    read::text(e, "OutputBus.id", out.OutputBusID);
    read::text(e, "OutputBus.name", out.OutputBusName);
    return 0;
  });
}

// The one string is tried as both an ID and a path, so either form finds the object. A reply that
// is not a map, or has no entries, means false; a failed query goes through frame::check instead.
bool Wwise_ExistsObject(std::string itemPath) {
  return frame::run([&] {
    AkJson result;
    frame::check(read::query(waql::format("$ where id = \"%s\" or path = \"%s\"", itemPath, itemPath),
                             read::return_options({"id"}), result));
    return result.IsMap() && !read::entries(result).empty();
  });
}

// This function is not wrapped in frame::run. It scans the property's restriction values for a
// numeric value equal to value, compared as int32. For example, value 2 returns the displayName of
// the entry whose value is 2. When nothing matches, the result is an empty string.
std::string Wwise_GetEnumName(ClassID classId, std::string propertyName, int value) {
  AkJson args(AkJson::Map{{"classId", AkJson(AkVariant(static_cast<int32_t>(classId)))},
                          {"property", AkJson(AkVariant(propertyName.c_str()))}});
  auto reply = qv_waapi_client::call("ak.wwise.core.object.getPropertyInfo", args);
  for (const AkJson& entry : (*reply)["restriction"]["values"].GetArray()) {
    const AkJson& v = entry["value"];
    if (v.IsVariant() && v.GetVariant().IsNumber() && v.GetVariant().GetInt32() == value) {
      return entry["displayName"].GetVariant().GetString();
    }
  }
  return std::string();
}

}  // namespace Wwise
}  // namespace qv_api
