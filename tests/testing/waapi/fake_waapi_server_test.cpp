// The fake authoring server on the wire, met by a bare WebSocket peer that sends what no WAMP
// client would.
#include "testing/waapi/fake_waapi_server.h"

#include <civetweb.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One WebSocket connection to the server's WAMP path; gathers the text messages it receives.
class BarePeer {
 public:
  explicit BarePeer(int port) {
    char error[256] = {0};
    conn_ = mg_connect_websocket_client("127.0.0.1", port, 0, error, sizeof(error), "/waapi", nullptr,
                                        &BarePeer::on_data, &BarePeer::on_close, this);
  }
  ~BarePeer() {
    if (conn_ != nullptr) mg_close_connection(conn_);  // joins the receiving thread
  }
  bool connected() const { return conn_ != nullptr; }
  void send(const std::string& text) {
    mg_websocket_client_write(conn_, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
  }

  // The messages received until the server closed the connection, or until the time limit.
  bool wait_closed(std::vector<std::string>& messages) {
    std::unique_lock<std::mutex> lock(mtx_);
    const bool closed = cv_.wait_for(lock, std::chrono::seconds(5), [&] { return closed_; });
    messages = messages_;
    return closed;
  }
  // The first message, waited for (empty after the time limit).
  std::string first_message() {
    std::unique_lock<std::mutex> lock(mtx_);
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return !messages_.empty() || closed_; });
    return messages_.empty() ? std::string() : messages_.front();
  }

 private:
  static int on_data(mg_connection*, int flags, char* data, size_t length, void* user) {
    auto* self = static_cast<BarePeer*>(user);
    if ((flags & 0x0F) == MG_WEBSOCKET_OPCODE_TEXT) {
      std::lock_guard<std::mutex> lock(self->mtx_);
      self->messages_.emplace_back(data, length);
    }
    self->cv_.notify_all();
    return 1;
  }
  static void on_close(const mg_connection*, void* user) {
    auto* self = static_cast<BarePeer*>(user);
    {
      std::lock_guard<std::mutex> lock(self->mtx_);
      self->closed_ = true;
    }
    self->cv_.notify_all();
  }

  mg_connection* conn_ = nullptr;
  std::mutex mtx_;
  std::condition_variable cv_;
  std::vector<std::string> messages_;
  bool closed_ = false;
};

// A message the server cannot parse as WAMP is a protocol violation: it answers with ABORT and
// closes the connection, rather than leave a caller waiting for ever.
TEST(FakeWaapiServerWire, AbortsTheSessionOnAMessageItCannotParse) {
  auto& server = fern_test::shared_fake_waapi();
  server.reset();
  const char* const texts[] = {
      "[48,1,{},\"ak.wwise.core.getInfo\",[],{\"x\":\"\xFF\xFE\"}]",  // not UTF-8, so no JSON
      "[48,1,{}",                                                    // cut short
      "{\"call\":48}",                                               // no WAMP message
      "[48,\"one\",{},\"ak.wwise.core.getInfo\"]",                   // a CALL without request id
  };
  for (const char* text : texts) {
    BarePeer peer(server.port());
    ASSERT_TRUE(peer.connected());
    peer.send("[1,\"realm1\",{\"roles\":{\"caller\":{}}}]");
    ASSERT_EQ(peer.first_message().substr(0, 3), "[2,") << text;  // welcomed
    peer.send(text);
    std::vector<std::string> messages;
    ASSERT_TRUE(peer.wait_closed(messages)) << text;
    ASSERT_EQ(messages.size(), 2u) << text;
    const nlohmann::json abort = nlohmann::json::parse(messages[1]);
    EXPECT_EQ(abort[0], 3) << text;
    EXPECT_EQ(abort[2], "wamp.error.protocol_violation") << text;
  }
  EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
