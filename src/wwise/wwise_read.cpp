/*
 * Checks, selects and reads the entries of object-query replies. query sends one
 * "ak.wwise.core.object.get" call and runs check_entries on any reply that came back with status
 * 0, so entries and first_entry can index "return" without checking it again. The four field
 * readers share the private scalar lookup and differ only in which scalar kinds they accept.
 * return_options builds the options tree that query then sends.
 */
#include "wwise/wwise_read.h"

#include "core/errors/qv_error.h"

namespace qv_api {
namespace Wwise {
namespace read {

int check_entries(const AkJson& reply) {
  const AkJson& list = reply["return"];
  // The scan stops at the first entry that is not a map, so one bad entry refuses the whole reply.
  if (!list.IsArray()) return qv_error::WaapiCallFailed;
  for (const AkJson& entry : list.GetArray()) {
    if (!entry.IsMap()) return qv_error::WaapiCallFailed;
  }
  return qv_error::NoError;
}

const AkJson& first_entry(const AkJson& reply) {
  const auto& list = entries(reply);
  // An empty "return" passes check_entries, so an empty result only becomes an error here, for
  // callers that need one object.
  if (list.empty()) throw qv_error::CommonExeption(qv_error::WaapiEmptyResult);
  return list.front();
}

namespace {
// The scalar under key, or null when the entry is no map, lacks the key or holds a map/array.
const qv_waapi_client::AkVariant* scalar(const AkJson& entry, const char* key) {
  if (!entry.HasKey(key)) return nullptr;
  const AkJson& node = entry[key];
  return node.IsVariant() ? &node.GetVariant() : nullptr;
}
}  // namespace

void text(const AkJson& entry, const char* key, qv_object::qv_cell<std::string>& field) {
  // Unlike the other readers, this one checks no kind: any scalar under the key sets the field.
  if (const auto* v = scalar(entry, key)) field->set(v->GetString());
}

void real(const AkJson& entry, const char* key, qv_object::qv_cell<double>& field) {
  const auto* v = scalar(entry, key);
  // Only numeric scalars are taken; a text or bool under the key leaves the field as it was.
  if (v != nullptr && v->IsNumber()) field->set(v->GetReal64());
}

void integer(const AkJson& entry, const char* key, qv_object::qv_cell<int>& field) {
  const auto* v = scalar(entry, key);
  if (v == nullptr || !v->IsNumber()) return;
  // A real such as 2.0 goes through qv_object::float_to_int; integer kinds are read as 64-bit and
  // then narrowed to int.
  field->set(v->IsReal() ? qv_object::float_to_int(v->GetReal64()) : static_cast<int>(v->GetInt64()));
}

void boolean(const AkJson& entry, const char* key, qv_object::qv_cell<bool>& field) {
  const auto* v = scalar(entry, key);
  // Numbers are accepted as well as bools, and GetBoolean converts them.
  if (v != nullptr && (v->IsBool() || v->IsNumber())) field->set(v->GetBoolean());
}

AkJson return_options(std::initializer_list<const char*> keys) {
  AkJson::Array list;
  list.reserve(keys.size());
  // Each key becomes one text element of the "return" array, in the order given.
  for (const char* k : keys) list.emplace_back(qv_waapi_client::AkVariant(k));
  return AkJson(AkJson::Map{{"return", AkJson(std::move(list))}});
}

int query(const std::string& waqlText, AkJson options, AkJson& result) {
  AkJson args(AkJson::Map{{"waql", AkJson(qv_waapi_client::AkVariant(waqlText))}});
  const int status = qv_waapi_client::call("ak.wwise.core.object.get", args, options, result);
  // A failed call's status is returned as it is, and only a reply that arrived with status 0 gets
  // its shape checked.
  return status != 0 ? status : check_entries(result);
}

}  // namespace read
}  // namespace Wwise
}  // namespace qv_api
