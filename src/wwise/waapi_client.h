#pragma once
// The library's one connection to the Wwise authoring application, the call wrappers every
// Wwise operation goes through, and the conversions between varType and the kit's scalars.
// Only qv_api::Wwise calls into this namespace.
// Threads: the kit's Client may be used from any thread (its Connect and Disconnect are
// serialised, its calls run alongside them), but the global that holds it here is not
// locked: connect_to_wwise and disconect_wwise replace or destroy the client, which is only
// allowed while no other thread is inside it. So Wwise operations run on one thread at a time,
// and so does everything here.
#include <memory>

#include "core/values/varType.h"
#include "sdk/waapi/AkJson.h"
#include "sdk/waapi/Client.h"

namespace qv_waapi_client {

using AkJson = AK::WwiseAuthoringAPI::AkJson;
using AkVariant = AK::WwiseAuthoringAPI::AkVariant;

// The client, when one is held (empty at load, replaced on every connect).
extern std::unique_ptr<AK::WwiseAuthoringAPI::Client> waapi_client;
// "version"."year" of the Wwise last connected to; 0 until the first successful connect.
extern int version_year;

// 0 when connected and the version read; 35 (no connection or no welcome), 36 (not
// connected afterwards) or 37 (the version query failed) otherwise.
int connect_to_wwise(const char* address, int port, int timeoutMs);
// Disconnects and destroys the client, when there is one.
void disconect_wwise();

// 36 when there is no client or it is not connected (nothing sent); 37 when a text or key of
// the request is not UTF-8 (nothing sent); else the call, without a time limit: 0 on a
// result, 37 on an error answer or a failed exchange.
int call(const char* uri, AkJson& args, AkJson& options, AkJson& result);
// The same with empty options / given options; the result tree is returned, and 36 or 37 are
// thrown as qv_error::CommonExeption.
std::shared_ptr<AkJson> call(const char* uri, AkJson& args);
std::shared_ptr<AkJson> call(const char* uri, AkJson& args, AkJson& options);
// A call with empty options; the topic (and extra tree) name a notification the system never
// subscribes to, and are ignored.
int call_set(const char* uri, const char* topic, AkJson& args, AkJson& result);
int call_set(const char* uri, const char* topic, AkJson& args, AkJson& result, AkJson& extra);

// Reply scalar -> varType: signed integers up to 32 bits -> int, signed 64-bit -> double,
// reals -> double, bool, string; every other kind (none, unsigned, GUID) -> null void*.
varType to_varType(AkVariant& value);
// varType -> request scalar: int -> Int32, double -> Real64, bool, string (up to its first
// NUL); every pointer alternative -> bool (pointer not null). A valueless varType throws
// std::bad_variant_access.
AkVariant to_AkVariant(varType value);

}  // namespace qv_waapi_client
