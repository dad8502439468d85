// Round trips per second: a small "ak.wwise.core.object.get" through qv_waapi_client::call
// against the fake authoring server, beside a plain WebSocket echo of a message of the same
// size on the same machine (CivetWeb on both ends, one write per frame). The client's rate
// should stay within reach of the echo's: the WAMP and JSON work must not dominate.
//   bench_waapi_roundtrip [total seconds, default 2] [waapi|echo: measure only that side]
#include <civetweb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "sdk/waapi/WebSocketFrame.h"
#include "testing/waapi/fake_waapi_server.h"
#include "wwise/waapi_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using qv_waapi_client::AkJson;
using qv_waapi_client::AkVariant;

double waapi_calls_per_second(double seconds, size_t& messageBytes) {
  fern_test::FakeWaapiServer server;
  if (!server.start()) {
    std::fprintf(stderr, "fake server did not start\n");
    std::exit(1);
  }
  if (qv_waapi_client::connect_to_wwise("127.0.0.1", server.port(), 2000) != 0) {
    std::fprintf(stderr, "connect failed\n");
    std::exit(1);
  }
  AkJson args(AkJson::Map{{"waql", AkJson(AkVariant(std::string("$ from object \"") + fern_test::demo::kHello + "\""))}});
  AkJson options(AkJson::Map{{"return", AkJson(AkJson::Array{AkJson(AkVariant("id")), AkJson(AkVariant("name"))})}});
  messageBytes = 110;  // about the size of that CALL on the wire
  long calls = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto start = Clock::now();
  while (Clock::now() < end) {
    AkJson result;
    if (qv_waapi_client::call("ak.wwise.core.object.get", args, options, result) != 0) {
      std::fprintf(stderr, "call failed\n");
      std::exit(1);
    }
    // The server logs every request; keep that log from growing through the run.
    if ((++calls & 4095) == 0) server.clear_log();
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  qv_waapi_client::disconect_wwise();
  server.stop();
  return calls / elapsed;
}

struct EchoClient {
  std::mutex mtx;
  std::condition_variable cv;
  long received = 0;
};

int echo_server_data(mg_connection* conn, int flags, char* data, size_t length, void*) {
  const int opcode = flags & 0x0F;
  if (opcode == AK::WwiseAuthoringAPI::kWsClose) return 0;
  if (opcode != AK::WwiseAuthoringAPI::kWsText) return 1;
  // Same shape as the fake server's replies: header and payload in one locked write.
  std::string frame;
  frame.push_back(static_cast<char>(0x81));
  frame.push_back(static_cast<char>(length));
  frame.append(data, length);
  mg_lock_connection(conn);
  mg_write(conn, frame.data(), frame.size());
  mg_unlock_connection(conn);
  return 1;
}

int echo_client_data(mg_connection*, int flags, char*, size_t, void* user) {
  if ((flags & 0x0F) != AK::WwiseAuthoringAPI::kWsText) return 1;
  auto* c = static_cast<EchoClient*>(user);
  {
    std::lock_guard<std::mutex> lock(c->mtx);
    ++c->received;
  }
  c->cv.notify_one();
  return 1;
}

double echo_round_trips_per_second(double seconds, size_t messageBytes) {
  mg_callbacks callbacks{};
  callbacks.log_message = [](const mg_connection*, const char*) { return 1; };
  const char* options[] = {"listening_ports", "127.0.0.1:0", "num_threads", "4", "tcp_nodelay", "1", nullptr};
  mg_context* ctx = mg_start(&callbacks, nullptr, options);
  mg_set_websocket_handler(ctx, "/echo", nullptr, nullptr, &echo_server_data, nullptr, nullptr);
  mg_server_port port{};
  mg_get_server_ports(ctx, 1, &port);
  EchoClient client;
  char error[256];
  mg_connection* conn = mg_connect_websocket_client("127.0.0.1", port.port, 0, error, sizeof(error), "/echo", nullptr,
                                                    &echo_client_data, nullptr, &client);
  if (conn == nullptr) {
    std::fprintf(stderr, "echo connect failed: %s\n", error);
    std::exit(1);
  }
  const std::string payload(messageBytes < 125 ? messageBytes : 125, 'x');
  long trips = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto start = Clock::now();
  while (Clock::now() < end) {
    std::string frame;
    AK::WwiseAuthoringAPI::AppendMaskedFrame(frame, AK::WwiseAuthoringAPI::kWsText, payload.data(), payload.size(),
                                             0x12345678u + static_cast<uint32_t>(trips));
    mg_lock_connection(conn);
    mg_write(conn, frame.data(), frame.size());
    mg_unlock_connection(conn);
    std::unique_lock<std::mutex> lock(client.mtx);
    client.cv.wait(lock, [&] { return client.received > trips; });
    ++trips;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const char close[2] = {0x03, static_cast<char>(0xE8)};
  std::string frame;
  AK::WwiseAuthoringAPI::AppendMaskedFrame(frame, AK::WwiseAuthoringAPI::kWsClose, close, 2, 1u);
  mg_lock_connection(conn);
  mg_write(conn, frame.data(), frame.size());
  mg_unlock_connection(conn);
  mg_close_connection(conn);
  mg_stop(ctx);
  return trips / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const std::string only = argc > 2 ? argv[2] : "";
  if (!only.empty()) {
    size_t b = 110;
    const double rate = only == "echo" ? echo_round_trips_per_second(seconds, b) : waapi_calls_per_second(seconds, b);
    std::printf("%s: %.0f per second\n", only.c_str(), rate);
    return 0;
  }
  // Loopback rates swing with scheduling (and with whatever else the machine runs): measure
  // both six times, alternating, and compare the best of each.
  size_t bytes = 0;
  double waapi = 0, echo = 0;
  const int rounds = 6;
  for (int round = 0; round < rounds; ++round) {
    const double w = waapi_calls_per_second(seconds / rounds, bytes);
    const double e = echo_round_trips_per_second(seconds / rounds, bytes);
    if (w > waapi) waapi = w;
    if (e > echo) echo = e;
  }
  std::printf("qv_waapi_client::call (ak.wwise.core.object.get): %10.0f calls/s\n", waapi);
  std::printf("plain WebSocket echo (%zu bytes):                %10.0f round trips/s\n", bytes, echo);
  std::printf("ratio: %.1f%% of the echo rate (aim: at least 80%%)\n", 100.0 * waapi / echo);
  return 0;
}
