#pragma once
// A WAAPI client: WAMP v2 (JSON) over one WebSocket to the Wwise authoring application,
// ws://host:port/waapi, realm "realm1". WAAPI options travel in the WAMP CALL Options
// dictionary and WAAPI arguments as keyword arguments; a result is the RESULT's keyword
// arguments.
//
// Threads: every member may be called from any thread. Connect and Disconnect are serialised
// (one waits for the other to finish); Call and IsConnected run alongside them. Each
// connection has its own state and its own receiving thread (CivetWeb's client thread), so a
// connection that ends, or is closed by Disconnect, never touches the one that replaced it.
// Callers write their own frames under a lock and wait for the answer; a call that waits
// without a time limit still ends (false) when its connection is lost or closed from another
// thread, so a Wwise that dies never freezes its caller.
// Never call Connect or Disconnect, nor destroy the client, from inside the disconnect
// handler: the handler runs on the receiving thread, which they join. Destroying the client
// while another thread is still inside one of its members is not allowed.
//
// Hostile input: a message nested more than 32 arrays and objects deep, or larger than the
// message limit, fails the call it answers instead of being taken in.
#include <cstddef>
#include <functional>
#include <memory>

#include "sdk/waapi/AkJson.h"

namespace AK {
namespace WwiseAuthoringAPI {

class Client {
 public:
  using DisconnectHandler = std::function<void()>;

  // Real replies of large projects reach tens of megabytes.
  static constexpr size_t kDefaultMaxMessageSize = size_t{256} << 20;

  Client();
  virtual ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Opens ws://host:port/waapi (no TLS), joins "realm1" and waits for the welcome at most
  // max(timeoutMs, 100) ms (a negative timeoutMs waits without limit). True when joined.
  // The handler, when given, runs on the client thread when an open connection ends.
  bool Connect(const char* host, unsigned int port, DisconnectHandler onDisconnect = nullptr, int timeoutMs = -1);

  // True while the connection to the realm is open.
  bool IsConnected() const;

  // Says goodbye, closes the connection and fails every call still waiting.
  void Disconnect();

  // Calls the WAAPI procedure uri with the args and options maps and waits for the answer
  // (timeoutMs < 0: without limit). True when a result arrived (result then holds its
  // keyword arguments, or stays empty when the answer carried none); false on an error
  // answer, a lost connection, a timeout, or arguments that cannot be written as JSON.
  bool Call(const char* uri, const AkJson& args, const AkJson& options, AkJson& result, int timeoutMs = -1);

  // The largest message (a reply gathered from all its frames) taken in, for connections
  // opened afterwards; a larger one fails the call it answers.
  void SetMaxMessageSize(size_t bytes);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace WwiseAuthoringAPI
}  // namespace AK
