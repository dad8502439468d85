#include "sdk/waapi/Client.h"

#include <civetweb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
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
// The frame buffer is the call's own: the close frame of a connection still open when the
// host exits is sent from the global client's destructor, after this thread's thread-local
// objects are gone.
bool SendFrame(mg_connection* conn, int opcode, const char* payload, size_t length) {
  std::string frame;
  AppendMaskedFrame(frame, opcode, payload, length, NextMaskKey());
  mg_lock_connection(conn);
  const int written = mg_write(conn, frame.data(), frame.size());
  mg_unlock_connection(conn);
  return written == static_cast<int>(frame.size());
}

bool SendText(mg_connection* conn, const std::string& text) {
  return SendFrame(conn, kWsText, text.data(), text.size());
}

// Reads the request id from the start of a RESULT ([50, id, ...]) or an ERROR of a call
// ([8, 48, id, ...]) without parsing the rest: enough to fail the call that waits for a
// message that cannot be taken whole.
bool ReadAnswerId(const char* text, size_t length, uint64_t& id) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  };
  auto symbol = [&](char c) {
    blanks();
    if (i >= length || text[i] != c) return false;
    ++i;
    return true;
  };
  auto number = [&](uint64_t& value) {
    blanks();
    const size_t start = i;
    value = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9' && i - start < 19) value = value * 10 + (text[i++] - '0');
    return i > start && (i >= length || text[i] < '0' || text[i] > '9');
  };
  uint64_t code = 0, called = 0;
  if (!symbol('[') || !number(code) || !symbol(',')) return false;
  if (code == kError && !(number(called) && called == kCall && symbol(','))) return false;
  if (code != kResult && code != kError) return false;
  return number(id);
}

// One call waiting for its answer; guarded by its connection's mutex.
struct Waiter {
  std::condition_variable cv;
  bool done = false;
  bool ok = false;
  AkJson result;
};
using WaiterMap = std::unordered_map<uint64_t, std::shared_ptr<Waiter>>;

// Marks every waiter failed (with the connection's mutex held); WakeAll then wakes them
// (without it).
void FailAll(WaiterMap& calls) {
  for (auto& entry : calls) entry.second->done = true;
}
void WakeAll(WaiterMap& calls) {
  for (auto& entry : calls) entry.second->cv.notify_one();
  calls.clear();
}

// One WebSocket connection and everything that belongs to it: its state, the calls sent on it
// and the message its receiving thread is gathering. Its CivetWeb callbacks hold this object,
// never the client, so a connection that ends can only end itself, never the one that
// replaced it; the object lives until its receiving thread has been joined.
class Link {
 public:
  enum class State { Joining, Open, Closed };

  Link(Client::DisconnectHandler onDisconnect, size_t messageLimit)
      : on_disconnect_(std::move(onDisconnect)), message_limit_(messageLimit) {}

  // Opens the WebSocket; false when no connection could be made.
  bool Open(const char* host, unsigned int port) {
    char error[256] = {0};
    mg_connection* c = mg_connect_websocket_client_extensions(host != nullptr ? host : "", static_cast<int>(port), 0,
                                                              error, sizeof(error), kPath, nullptr,
                                                              kExtensionsAndProtocol, &Link::OnData, &Link::OnClose, this);
    if (c == nullptr) return false;
    std::lock_guard<std::mutex> wlock(write_mtx_);
    conn_ = c;
    return true;
  }

  // Waits for the realm's answer to HELLO (timeoutMs < 0: without limit); true when welcomed.
  bool AwaitWelcome(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mtx_);
    auto decided = [&] { return state_ != State::Joining; };
    if (timeoutMs < 0) {
      state_cv_.wait(lock, decided);
    } else {
      state_cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), decided);
    }
    return state_ == State::Open;
  }

  bool IsOpen() {
    std::lock_guard<std::mutex> lock(mtx_);
    return state_ == State::Open;
  }

  // Registers a call; false when the connection is not open.
  bool Expect(uint64_t id, const std::shared_ptr<Waiter>& waiter) {
    std::lock_guard<std::mutex> lock(mtx_);
    if (state_ != State::Open) return false;
    pending_.emplace(id, waiter);
    return true;
  }

  void Forget(uint64_t id) {
    std::lock_guard<std::mutex> lock(mtx_);
    pending_.erase(id);
  }

  // Waits for the call's answer; true when a result arrived, which is then moved to result.
  bool Await(uint64_t id, Waiter& waiter, int timeoutMs, AkJson& result) {
    std::unique_lock<std::mutex> lock(mtx_);
    auto answered = [&] { return waiter.done; };
    if (timeoutMs < 0) {
      waiter.cv.wait(lock, answered);
    } else if (!waiter.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), answered)) {
      pending_.erase(id);  // an answer that comes later is dropped
      return false;
    }
    if (!waiter.ok) return false;
    AkJson answer = std::move(waiter.result);
    lock.unlock();
    result = std::move(answer);
    return true;
  }

  // Sends one text frame from a caller thread.
  bool Write(const char* text, size_t length) {
    std::lock_guard<std::mutex> wlock(write_mtx_);
    return conn_ != nullptr && SendFrame(conn_, kWsText, text, length);
  }

  // Says goodbye, fails every call still waiting, closes the connection and joins its
  // receiving thread: no callback of this connection runs after it returns.
  void Close() {
    mg_connection* c = nullptr;
    WaiterMap failed;
    {
      std::lock_guard<std::mutex> wlock(write_mtx_);
      bool wasOpen;
      {
        std::lock_guard<std::mutex> lock(mtx_);
        wasOpen = state_ == State::Open;
        state_ = State::Closed;
        failed.swap(pending_);
        FailAll(failed);
      }
      c = conn_;
      conn_ = nullptr;
      if (c != nullptr) {
        if (wasOpen) SendText(c, "[6,{},\"wamp.close.system_shutdown\"]");
        // A close frame makes the server end the connection, so the receiving thread wakes
        // up at once instead of at its next poll timeout.
        const char status[2] = {static_cast<char>(1000 >> 8), static_cast<char>(1000 & 0xFF)};
        SendFrame(c, kWsClose, status, 2);
      }
    }
    state_cv_.notify_all();
    WakeAll(failed);
    if (c != nullptr) mg_close_connection(c);  // joins the receiving thread
  }

 private:
  // ---- receiving thread ------------------------------------------------------------------
  static int OnData(mg_connection* c, int flags, char* data, size_t length, void* user) {
    return static_cast<Link*>(user)->Receive(c, flags, data, length);
  }

  static void OnClose(const mg_connection*, void* user) { static_cast<Link*>(user)->Ended(); }

  int Receive(mg_connection* c, int flags, const char* data, size_t length) {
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
        Ended();
        return 0;
      case kWsText:
      case kWsBinary:
        fragments_.clear();
        in_fragment_ = !fin;
        discarding_ = false;
        if (length > message_limit_) {
          Refuse(data, length);
          discarding_ = true;
          return 1;
        }
        if (fin) return OnMessage(c, data, length);
        fragments_.assign(data, length);
        return 1;
      case kWsContinuation:
        if (!in_fragment_) return 1;
        if (!discarding_) {
          if (length > message_limit_ - fragments_.size()) {
            // A message larger than any real reply: the call it answers fails now, and the
            // rest of it is passed over as it arrives instead of being gathered.
            Refuse(fragments_.data(), fragments_.size());
            discarding_ = true;
            std::string().swap(fragments_);
          } else {
            fragments_.append(data, length);
          }
        }
        if (!fin) return 1;
        in_fragment_ = false;
        if (discarding_) {
          discarding_ = false;
          return 1;
        }
        {
          std::string whole;
          whole.swap(fragments_);
          return OnMessage(c, whole.data(), whole.size());
        }
      default:
        return 1;
    }
  }

  void Ended() {
    WaiterMap failed;
    Client::DisconnectHandler handler;
    {
      std::lock_guard<std::mutex> lock(mtx_);
      if (state_ == State::Open) handler = on_disconnect_;
      state_ = State::Closed;
      failed.swap(pending_);
      FailAll(failed);
    }
    state_cv_.notify_all();
    WakeAll(failed);
    if (handler) handler();
  }

  // Hands an answer to the call waiting for it; false when no call waits for that id (one
  // that gave up waiting).
  bool Answer(uint64_t id, bool ok, AkJson* result) {
    std::shared_ptr<Waiter> waiter;
    {
      std::lock_guard<std::mutex> lock(mtx_);
      auto it = pending_.find(id);
      if (it == pending_.end()) return false;
      waiter = std::move(it->second);
      pending_.erase(it);
      waiter->ok = ok;
      if (result != nullptr) waiter->result = std::move(*result);
      waiter->done = true;
    }
    waiter->cv.notify_one();
    return true;
  }

  bool Waits(uint64_t id) {
    std::lock_guard<std::mutex> lock(mtx_);
    return pending_.count(id) != 0;
  }

  // A message that cannot be taken (too large, nested too deep, not JSON): the call it
  // answers, when its start names one, fails.
  void Refuse(const char* text, size_t length) {
    uint64_t id = 0;
    if (ReadAnswerId(text, length, id)) Answer(id, false, nullptr);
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
    if (!detail::ParseBounded(doc, text, length, &parseAllocator)) {
      Refuse(text, length);
      return 1;
    }
    if (!doc.IsArray() || doc.Empty() || !doc[0].IsUint()) return 1;
    const unsigned code = doc[0].GetUint();
    switch (code) {
      case kWelcome:
      case kAbort: {
        {
          std::lock_guard<std::mutex> lock(mtx_);
          if (state_ == State::Joining) state_ = code == kWelcome ? State::Open : State::Closed;
        }
        state_cv_.notify_all();
        return 1;
      }
      case kGoodbye: {
        SendText(c, "[6,{},\"wamp.close.goodbye_and_out\"]");
        Ended();
        return 1;
      }
      case kResult:
      case kError: {
        // RESULT: [50, request, details, args?, kwargs?]
        // ERROR:  [8, 48, request, details, error, args?, kwargs?]
        const rapidjson::SizeType idAt = code == kResult ? 1 : 2;
        if (doc.Size() <= idAt || !doc[idAt].IsUint64()) return 1;
        const uint64_t id = doc[idAt].GetUint64();
        if (code == kError) {
          Answer(id, false, nullptr);
          return 1;
        }
        // The tree is built only for a call that still waits for it.
        if (!Waits(id)) return 1;
        AkJson result;
        bool ok = true;
        try {
          if (doc.Size() > 4 && doc[4].IsObject()) result = detail::ReadNode(doc[4]);
        } catch (const std::bad_alloc&) {
          ok = false;
        }
        Answer(id, ok, &result);
        return 1;
      }
      default:
        return 1;
    }
  }

  const Client::DisconnectHandler on_disconnect_;
  const size_t message_limit_;

  std::mutex mtx_;  // state_, pending_
  std::condition_variable state_cv_;
  State state_ = State::Joining;
  WaiterMap pending_;

  // Held while a caller thread writes through conn_, and while conn_ is taken away for
  // closing: a writer never uses a connection that is being freed.
  std::mutex write_mtx_;
  mg_connection* conn_ = nullptr;

  // Touched only on the receiving thread: a message split into continuation frames.
  std::string fragments_;
  bool in_fragment_ = false;
  bool discarding_ = false;
};

}  // namespace

struct Client::Impl {
  // Serialises Connect, Disconnect and the destructor: one connection is opened or closed at
  // a time, and a connection's receiving thread has been joined before the next is opened.
  std::mutex lifecycle;

  std::mutex mtx;  // link
  std::shared_ptr<Link> link;
  std::atomic<uint64_t> next_id{0};
  std::atomic<size_t> message_limit{kDefaultMaxMessageSize};

  std::shared_ptr<Link> Current() {
    std::lock_guard<std::mutex> lock(mtx);
    return link;
  }

  // With lifecycle held.
  void DisconnectLocked() {
    std::shared_ptr<Link> ending;
    {
      std::lock_guard<std::mutex> lock(mtx);
      ending.swap(link);
    }
    if (ending) ending->Close();
  }
};

Client::Client() : impl_(std::make_shared<Impl>()) {}

Client::~Client() {
  if (!impl_) return;
  std::lock_guard<std::mutex> life(impl_->lifecycle);
  impl_->DisconnectLocked();
}

void Client::SetMaxMessageSize(size_t bytes) { impl_->message_limit = bytes; }

bool Client::Connect(const char* host, unsigned int port, DisconnectHandler onDisconnect, int timeoutMs) {
  std::shared_ptr<Impl> impl = impl_;
  std::lock_guard<std::mutex> life(impl->lifecycle);
  impl->DisconnectLocked();
  InitCivetWebOnce();
  auto link = std::make_shared<Link>(std::move(onDisconnect), impl->message_limit.load());
  if (!link->Open(host, port)) return false;
  {
    std::lock_guard<std::mutex> lock(impl->mtx);
    impl->link = link;
  }
  std::string hello = "[1,\"";
  hello += kRealm;
  hello += "\",{\"roles\":{\"caller\":{}}}]";
  const bool joined =
      link->Write(hello.data(), hello.size()) && link->AwaitWelcome(timeoutMs < 0 ? -1 : std::max(timeoutMs, 100));
  if (!joined) impl->DisconnectLocked();
  return joined;
}

bool Client::IsConnected() const {
  std::shared_ptr<Link> link = impl_->Current();
  return link != nullptr && link->IsOpen();
}

void Client::Disconnect() {
  std::shared_ptr<Impl> impl = impl_;
  std::lock_guard<std::mutex> life(impl->lifecycle);
  impl->DisconnectLocked();
}

bool Client::Call(const char* uri, const AkJson& args, const AkJson& options, AkJson& result, int timeoutMs) {
  // The connection is kept alive for the whole call, even if another thread disconnects.
  std::shared_ptr<Link> link = impl_->Current();
  if (!link) return false;
  auto waiter = std::make_shared<Waiter>();
  const uint64_t id = ++impl_->next_id;
  if (!link->Expect(id, waiter)) return false;

  // [48, request, options, procedure, [], kwargs]; a map node is required for options and
  // arguments, so an empty node goes out as {}.
  thread_local rapidjson::StringBuffer buffer;  // reused: keeps its capacity between calls
  buffer.Clear();
  detail::JsonWriter w(buffer);
  static const AkJson emptyMap(AkJson::Type::Map);
  const char* const procedure = uri != nullptr ? uri : "";
  bool written = w.StartArray() && w.Uint(kCall) && w.Uint64(id) &&
                 detail::WriteNode(options.IsEmpty() ? emptyMap : options, w) &&
                 detail::WriteText(w, procedure, std::strlen(procedure)) &&
                 w.StartArray() && w.EndArray(0) && detail::WriteNode(args.IsEmpty() ? emptyMap : args, w) &&
                 w.EndArray();
  if (!written || !link->Write(buffer.GetString(), buffer.GetSize())) {
    link->Forget(id);
    return false;
  }
  return link->Await(id, *waiter, timeoutMs, result);
}

}  // namespace WwiseAuthoringAPI
}  // namespace AK
