// The three host functions on the connection itself.
#include "core/utility/common.h"
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/wwise_frame.h"

namespace qv_api {
namespace Wwise {

using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

int Wwise_Connect(const char* address, int port, int timeoutMs) {
  return frame::run_host([&] { frame::check(qv_waapi_client::connect_to_wwise(address, port, timeoutMs)); });
}

int Wwise_Disconnect() {
  return frame::run_host([] { qv_waapi_client::disconect_wwise(); });
}

int Wwise_GetProjectName(char* projNameOut, int projNameOut_sz) {
  return frame::run_host([&] {
    // The project root, by its path.
    AkJson args(AkJson::Map{{"waql", AkJson(AkVariant("\"\\\""))}});
    AkJson options(AkJson::Map{{"return", AkJson(AkJson::Array{AkJson(AkVariant("name"))})}});
    AkJson result;
    frame::check(qv_waapi_client::call("ak.wwise.core.object.get", args, options, result));
    // No project open (or no "return" at all): an empty result, never a read past the end.
    const auto& entries = result["return"].GetArray();
    if (entries.empty()) throw qv_error::CommonExeption(qv_error::WaapiEmptyResult);
    qv_utility::strcpy(projNameOut, projNameOut_sz, entries.front()["name"].GetVariant().GetString());
  });
}

}  // namespace Wwise
}  // namespace qv_api
