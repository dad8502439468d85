#include "sdk/waapi/Client.h"

#include <civetweb.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/waapi/AkJsonText.h"
#include "sdk/waapi/AkJsonTextDetail.h"
#include "sdk/waapi/WebSocketFrame.h"

namespace AK {
namespace WwiseAuthoringAPI {

namespace {

// WAMP v2 message codes used here.
enum WampCode : unsigned {
  kHello = 1,
  kWelcome = 2,
  kAbort = 3,
  kGoodbye = 6,
  kError = 8,
  kCall = 48,
  kResult = 50,
};

const char* const kRealm = "realm1";
const char* const kPath = "/waapi";
// Every WAMP client announces its serialisation as the WebSocket subprotocol "wamp.2.json",
// and a router may refuse a connection without it. CivetWeb's client has no parameter for
// that header; its extensions text is written verbatim as one header line, so the protocol
// line rides behind an extension token that servers ignore (unknown extensions are simply
// not accepted, RFC 6455 9.1).
const char* const kExtensionsAndProtocol = "x-fern-none\r\nSec-WebSocket-Protocol: wamp.2.json";

void InitCivetWebOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mg_init_library(0); });
}

// Masking keys need not be secret here (no browser, no proxy cache to poison), only varied.
uint32_t NextMaskKey() {
  thread_local uint64_t state = [] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd() ^ 0x9E3779B97F4A7C15ull;
  }();
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return static_cast<uint32_t>(state >> 16);
}

// One frame, one locked write: CivetWeb's own client write sends header and payload apart.
bool SendFrame(mg_connection* conn, int opcode, const char* payload, size_t length) {
  thread_local std::string frame;  // reused: a call allocates nothing here once warm
  frame.clear();
  AppendMaskedFrame(frame, opcode, payload, length, NextMaskKey());
  mg_lock_connection(conn);
  const int written = mg_write(conn, frame.data(), frame.size());
  mg_unlock_connection(conn);
  return written == static_cast<int>(frame.size());
}

bool SendText(mg_connection* conn, const std::string& text) {
  return SendFrame(conn, kWsText, text.data(), text.size());
}

// One call waiting for its answer; guarded by the client's mutex.
struct Waiter {
  std::condition_variable cv;
  bool done = false;
  bool ok = false;
  AkJson result;
};
using WaiterMap = std::unordered_map<uint64_t, std::shared_ptr<Waiter>>;

}  // namespace

struct Client::Impl {
  enum class State { Idle, Joining, Open, Closed };

  std::mutex mtx;  // state, conn, pending, next_id, on_disconnect
  std::condition_variable state_cv;
  State state = State::Idle;
  mg_connection* conn = nullptr;
  uint64_t next_id = 0;
  WaiterMap pending;
  DisconnectHandler on_disconnect;

  // Held while a caller thread writes through conn, and while conn is taken away for
  // closing: a writer never uses a connection that is being freed.
  std::mutex write_mtx;

  // Touched only on the CivetWeb client thread: a message split into continuation frames.
  std::string fragments;
  bool in_fragment = false;

  // Marks every waiter failed (with mtx held); WakeAll then wakes them (without it).
  static void FailAll(WaiterMap& calls) {
    for (auto& entry : calls) entry.second->done = true;
  }
  static void WakeAll(WaiterMap& calls) {
    for (auto& entry : calls) entry.second->cv.notify_one();
    calls.clear();
  }

  // ---- client thread ---------------------------------------------------------------------
  static int OnData(mg_connection* c, int flags, char* data, size_t length, void* user) {
    Impl* self = static_cast<Impl*>(user);
    const int opcode = flags & 0x0F;
    const bool fin = (flags & 0x80) != 0;
    switch (opcode) {
      case kWsPing:
        SendFrame(c, kWsPong, data, length);
        return 1;
      case kWsPong:
        return 1;
      case kWsClose:
        SendFrame(c, kWsClose, data, length < 2 ? 0 : 2);
        self->ConnectionEnded();
        return 0;
      case kWsText:
      case kWsBinary:
        if (fin) {
          self->in_fragment = false;
          return self->OnMessage(c, data, length);
        }
        self->fragments.assign(data, length);
        self->in_fragment = true;
        return 1;
      case kWsContinuation:
        if (!self->in_fragment) return 1;
        self->fragments.append(data, length);
        if (!fin) return 1;
        self->in_fragment = false;
        {
          std::string whole;
          whole.swap(self->fragments);
          return self->OnMessage(c, whole.data(), whole.size());
        }
      default:
        return 1;
    }
  }

  static void OnClose(const mg_connection*, void* user) { static_cast<Impl*>(user)->ConnectionEnded(); }

  void ConnectionEnded() {
    WaiterMap failed;
    DisconnectHandler handler;
    {
      std::lock_guard<std::mutex> lock(mtx);
      if (state == State::Open) handler = on_disconnect;
      if (state != State::Idle) state = State::Closed;
      failed.swap(pending);
      FailAll(failed);
    }
    state_cv.notify_all();
    WakeAll(failed);
    if (handler) handler();
  }

  int OnMessage(mg_connection* c, const char* text, size_t length) {
    // Small messages parse without touching the heap: rapidjson's default pool would
    // allocate (and free) a 64 KB chunk for every message.
    char valueBuffer[8192];
    char parseBuffer[2048];
    rapidjson::MemoryPoolAllocator<> valueAllocator(valueBuffer, sizeof(valueBuffer));
    rapidjson::MemoryPoolAllocator<> parseAllocator(parseBuffer, sizeof(parseBuffer));
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>, rapidjson::MemoryPoolAllocator<>> doc(
        &valueAllocator, sizeof(parseBuffer), &parseAllocator);
    doc.Parse(text, length);
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty() || !doc[0].IsUint()) return 1;
    const unsigned code = doc[0].GetUint();
    switch (code) {
      case kWelcome:
      case kAbort: {
        {
          std::lock_guard<std::mutex> lock(mtx);
          if (state == State::Joining) state = code == kWelcome ? State::Open : State::Closed;
        }
        state_cv.notify_all();
        return 1;
      }
      case kGoodbye: {
        SendText(c, "[6,{},\"wamp.close.goodbye_and_out\"]");
        ConnectionEnded();
        return 1;
      }
      case kResult:
      case kError: {
        // RESULT: [50, request, details, args?, kwargs?]
        // ERROR:  [8, 48, request, details, error, args?, kwargs?]
        const rapidjson::SizeType idAt = code == kResult ? 1 : 2;
        if (doc.Size() <= idAt || !doc[idAt].IsUint64()) return 1;
        const uint64_t id = doc[idAt].GetUint64();
        AkJson result;
        if (code == kResult && doc.Size() > 4 && doc[4].IsObject()) result = detail::ReadNode(doc[4]);
        std::shared_ptr<Waiter> waiter;
        {
          std::lock_guard<std::mutex> lock(mtx);
          auto it = pending.find(id);
          if (it == pending.end()) return 1;  // a call that gave up waiting
          waiter = std::move(it->second);
          pending.erase(it);
          waiter->ok = code == kResult;
          waiter->result = std::move(result);
          waiter->done = true;
        }
        waiter->cv.notify_one();
        return 1;
      }
      default:
        return 1;
    }
  }

  // ---- caller threads --------------------------------------------------------------------
  bool Write(const char* text, size_t length) {
    std::lock_guard<std::mutex> wlock(write_mtx);
    mg_connection* c;
    {
      std::lock_guard<std::mutex> lock(mtx);
      c = conn;
    }
    return c != nullptr && SendFrame(c, kWsText, text, length);
  }

  void Disconnect() {
    mg_connection* c = nullptr;
    WaiterMap failed;
    {
      std::lock_guard<std::mutex> wlock(write_mtx);
      bool wasOpen;
      {
        std::lock_guard<std::mutex> lock(mtx);
        c = conn;
        conn = nullptr;
        wasOpen = state == State::Open;
        if (state != State::Idle) state = State::Closed;
        failed.swap(pending);
        FailAll(failed);
      }
      if (c != nullptr) {
        if (wasOpen) SendText(c, "[6,{},\"wamp.close.system_shutdown\"]");
        // A close frame makes the server end the connection, so the client thread wakes
        // up at once instead of at its next poll timeout.
        const char status[2] = {static_cast<char>(1000 >> 8), static_cast<char>(1000 & 0xFF)};
        SendFrame(c, kWsClose, status, 2);
      }
    }
    state_cv.notify_all();
    WakeAll(failed);
    if (c != nullptr) mg_close_connection(c);  // joins the client thread
  }
};

Client::Client() : impl_(std::make_shared<Impl>()) {}

Client::~Client() {
  if (impl_) impl_->Disconnect();
}

bool Client::Connect(const char* host, unsigned int port, DisconnectHandler onDisconnect, int timeoutMs) {
  std::shared_ptr<Impl> impl = impl_;
  impl->Disconnect();
  InitCivetWebOnce();
  {
    std::lock_guard<std::mutex> lock(impl->mtx);
    impl->state = Impl::State::Joining;
    impl->on_disconnect = std::move(onDisconnect);
  }
  // The previous client thread, if any, was joined by Disconnect: nothing else touches these.
  impl->fragments.clear();
  impl->in_fragment = false;
  char error[256] = {0};
  mg_connection* c = mg_connect_websocket_client_extensions(host != nullptr ? host : "", static_cast<int>(port), 0,
                                                            error, sizeof(error), kPath, nullptr,
                                                            kExtensionsAndProtocol, &Impl::OnData, &Impl::OnClose,
                                                            impl.get());
  if (c == nullptr) {
    std::lock_guard<std::mutex> lock(impl->mtx);
    impl->state = Impl::State::Idle;
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(impl->mtx);
    impl->conn = c;
  }
  std::string hello = "[1,\"";
  hello += kRealm;
  hello += "\",{\"roles\":{\"caller\":{}}}]";
  bool joined = false;
  if (impl->Write(hello.data(), hello.size())) {
    std::unique_lock<std::mutex> lock(impl->mtx);
    auto decided = [&] { return impl->state != Impl::State::Joining; };
    if (timeoutMs < 0) {
      impl->state_cv.wait(lock, decided);
    } else {
      const int waitMs = timeoutMs > 100 ? timeoutMs : 100;
      impl->state_cv.wait_for(lock, std::chrono::milliseconds(waitMs), decided);
    }
    joined = impl->state == Impl::State::Open;
  }
  if (!joined) impl->Disconnect();
  return joined;
}

bool Client::IsConnected() const {
  std::lock_guard<std::mutex> lock(impl_->mtx);
  return impl_->state == Impl::State::Open;
}

void Client::Disconnect() { impl_->Disconnect(); }

bool Client::Call(const char* uri, const AkJson& args, const AkJson& options, AkJson& result, int timeoutMs) {
  // Kept alive for the whole call, even if the client is destroyed by another thread.
  std::shared_ptr<Impl> impl = impl_;
  auto waiter = std::make_shared<Waiter>();
  uint64_t id;
  {
    std::lock_guard<std::mutex> lock(impl->mtx);
    if (impl->state != Impl::State::Open) return false;
    id = ++impl->next_id;
    impl->pending.emplace(id, waiter);
  }

  // [48, request, options, procedure, [], kwargs]; a map node is required for options and
  // arguments, so an empty node goes out as {}.
  thread_local rapidjson::StringBuffer buffer;  // reused: keeps its capacity between calls
  buffer.Clear();
  detail::JsonWriter w(buffer);
  static const AkJson emptyMap(AkJson::Type::Map);
  bool written = w.StartArray() && w.Uint(kCall) && w.Uint64(id) &&
                 detail::WriteNode(options.IsEmpty() ? emptyMap : options, w) && w.String(uri != nullptr ? uri : "") &&
                 w.StartArray() && w.EndArray(0) && detail::WriteNode(args.IsEmpty() ? emptyMap : args, w) &&
                 w.EndArray();
  if (!written || !impl->Write(buffer.GetString(), buffer.GetSize())) {
    std::lock_guard<std::mutex> lock(impl->mtx);
    impl->pending.erase(id);
    return false;
  }

  std::unique_lock<std::mutex> lock(impl->mtx);
  auto answered = [&] { return waiter->done; };
  if (timeoutMs < 0) {
    waiter->cv.wait(lock, answered);
  } else if (!waiter->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), answered)) {
    impl->pending.erase(id);  // an answer that comes later is dropped
    return false;
  }
  if (!waiter->ok) return false;
  AkJson answer = std::move(waiter->result);
  lock.unlock();
  result = std::move(answer);
  return true;
}

}  // namespace WwiseAuthoringAPI
}  // namespace AK
