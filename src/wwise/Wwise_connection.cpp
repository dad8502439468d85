// The three host functions on the connection itself.
#include "core/utility/common.h"
#include "wwise/Wwise.h"
#include "wwise/waapi_client.h"
#include "wwise/wwise_frame.h"
#include "wwise/wwise_read.h"

namespace qv_api {
namespace Wwise {

using qv_waapi_client::AkJson;

int Wwise_Connect(const char* address, int port, int timeoutMs) {
  return frame::run_host([&] { frame::check(qv_waapi_client::connect_to_wwise(address, port, timeoutMs)); });
}

int Wwise_Disconnect() {
  return frame::run_host([] { qv_waapi_client::disconect_wwise(); });
}

int Wwise_GetProjectName(char* projNameOut, int projNameOut_sz) {
  return frame::run_host([&] {
    // The project root, by its path.
    AkJson result;
    frame::check(read::query("\"\\\"", read::return_options({"name"}), result));
    // No project open: an empty result, never a read past the end.
    const auto& entries = read::entries(result);
    if (entries.empty()) throw qv_error::CommonExeption(qv_error::WaapiEmptyResult);
    qv_utility::strcpy(projNameOut, projNameOut_sz, entries.front()["name"].GetVariant().GetString());
  });
}

}  // namespace Wwise
}  // namespace qv_api
