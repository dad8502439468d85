/*
 * Runs a WAMP-over-WebSocket endpoint on a local CivetWeb server that imitates WAAPI for tests.
 * CivetWeb worker threads call State's static callbacks, which answer control frames themselves,
 * join fragmented text messages per connection and pass each whole message to on_message.
 * on_message answers HELLO and GOODBYE, logs each well-formed CALL from a welcomed session, and
 * picks the reply from injected failures, canned answers or the registered procedure. Scenario
 * state lives in State behind one mutex, which the public setters and readers take and which stays
 * held while a procedure runs. reset() restores the defaults and re-registers the procedures;
 * start() must run before any client can connect.
 */
#include "testing/waapi/fake_waapi_server.h"

#include <civetweb.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "testing/waapi/fake_waapi_procedures.h"
#include "testing/waapi/fake_waql.h"

namespace fern_test {

namespace {

// WebSocket opcodes as they appear in the low four bits of a frame's first byte.
enum : int { kText = 0x1, kContinuation = 0x0, kClose = 0x8, kPing = 0x9, kPong = 0xA };

// Builds one unmasked frame: the FIN bit plus the opcode, then the length. Lengths below 126 fit
// in 7 bits; larger ones follow the marker 126 as 16 bits or the marker 127 as 64 bits,
// big-endian. A 300-byte final text frame therefore starts with 0x81, 126, 0x01, 0x2C.
void append_frame(std::string& out, int opcode, bool fin, const char* data, size_t length) {
  out.push_back(static_cast<char>((fin ? 0x80 : 0x00) | opcode));
  if (length < 126) {
    out.push_back(static_cast<char>(length));
  } else if (length <= 0xFFFF) {
    out.push_back(static_cast<char>(126));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(length & 0xFF));
  } else {
    out.push_back(static_cast<char>(127));
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((static_cast<uint64_t>(length) >> shift) & 0xFF));
  }
  out.append(data, length);
}

// Server frames are not masked; the whole message goes out in one locked write.
void write_raw(mg_connection* conn, const std::string& bytes) {
  // Holding the CivetWeb connection lock keeps frames written from different threads, such as
  // push_message and a reply, from interleaving.
  mg_lock_connection(conn);
  mg_write(conn, bytes.data(), bytes.size());
  mg_unlock_connection(conn);
}

// Per-connection data attached by on_connect and freed by on_close. It records whether HELLO was
// welcomed and holds the text of a fragmented message being assembled.
struct Connection {
  bool welcomed = false;
  std::string fragments;
  bool in_fragment = false;
};

}  // namespace

struct FakeWaapiServer::State {
  FakeWaapiServer* owner = nullptr;
  mg_context* ctx = nullptr;
  mutable std::mutex mtx;

  FakeProject project;
  // Version year handed to procedures and accessors; reset() sets it back to 2023.
  int year = 2023;
  // When set, getInfo returns it verbatim instead of building a reply from year.
  std::optional<nlohmann::json> info_reply;
  std::vector<std::string> selection;
  // A HELLO must name exactly this realm to be welcomed.
  std::string realm = "realm1";
  // When true, a HELLO is counted but never answered.
  bool no_welcome = false;
  // Maps a URI to an error URI; these calls get an injected ERROR ahead of any other choice.
  std::map<std::string, std::string> failing;
  // URIs whose calls are logged and then end the connection without a reply.
  std::set<std::string> dropping;
  // URIs whose calls are logged and never answered, with the connection kept open.
  std::set<std::string> silent;
  // Canned kwargs by URI; an empty optional yields a RESULT without arguments.
  std::map<std::string, std::optional<nlohmann::json>> canned;
  // Raw kwargs text by URI, spliced unparsed into the RESULT.
  std::map<std::string, std::string> canned_text;
  // Faults of single object queries, by their WAQL text.
  std::map<std::string, std::string> failing_queries;
  // Canned kwargs for object.get calls, keyed by their exact WAQL text.
  std::map<std::string, nlohmann::json> canned_queries;
  bool ping_before_reply = false;
  // Reply chunk size in bytes; 0 sends each reply as a single frame.
  size_t fragment_size = 0;
  std::map<std::string, Procedure> procedures;

  // Every well-formed CALL from a welcomed session, including dropped, silent and failed ones, in
  // arrival order.
  std::vector<WaapiRequest> log;
  // Connections that finished the handshake and have not closed; push_message and
  // close_connections write to these.
  std::set<mg_connection*> connections;
  int pongs = 0;
  int hellos = 0;
  int closes = 0;
  // The Sec-WebSocket-Protocol header of the latest connection attempt, empty when absent; reset()
  // does not clear it.
  std::string subprotocol;
  // The next WELCOME session id. It counts from 1 across all connections and reset() does not
  // restart it.
  uint64_t session = 1;

  // ---- CivetWeb callbacks (worker threads) ---------------------------------------------
  static int on_connect(const mg_connection* conn, void* cb) {
    // Returning 0 accepts the handshake; each connection gets its own Connection, which on_close
    // deletes.
    State* s = static_cast<State*>(cb);
    const char* protocol = mg_get_header(conn, "Sec-WebSocket-Protocol");
    {
      std::lock_guard<std::mutex> lock(s->mtx);
      s->subprotocol = protocol != nullptr ? protocol : "";
    }
    mg_set_user_connection_data(conn, new Connection());
    return 0;
  }
  static void on_ready(mg_connection* conn, void* cb) {
    State* s = static_cast<State*>(cb);
    std::lock_guard<std::mutex> lock(s->mtx);
    // Only connections registered here are reached by push_message and close_connections.
    s->connections.insert(conn);
  }
  static void on_close(const mg_connection* conn, void* cb) {
    State* s = static_cast<State*>(cb);
    {
      std::lock_guard<std::mutex> lock(s->mtx);
      s->connections.erase(const_cast<mg_connection*>(conn));
    }
    // Clearing the pointer after the delete means a later text frame finds null and ends the
    // connection instead of touching freed data.
    delete static_cast<Connection*>(mg_get_user_connection_data(conn));
    mg_set_user_connection_data(conn, nullptr);
  }
  static int on_data(mg_connection* conn, int flags, char* data, size_t length, void* cb) {
    State* s = static_cast<State*>(cb);
    Connection* c = static_cast<Connection*>(mg_get_user_connection_data(conn));
    // The low four bits are the opcode and 0x80 is FIN. Returning 1 keeps the connection;
    // returning 0 asks CivetWeb to close it.
    const int opcode = flags & 0x0F;
    const bool fin = (flags & 0x80) != 0;
    switch (opcode) {
      case kPing: {
        std::string pong;
        // A ping is answered at once with a pong carrying the same payload, without taking mtx.
        append_frame(pong, kPong, true, data, length);
        write_raw(conn, pong);
        return 1;
      }
      case kPong: {
        std::lock_guard<std::mutex> lock(s->mtx);
        ++s->pongs;
        return 1;
      }
      case kClose: {
        std::lock_guard<std::mutex> lock(s->mtx);
        ++s->closes;
        return 0;
      }
      case kText:
        if (c == nullptr) return 0;
        // The first frame of a fragmented message replaces any earlier unfinished fragments;
        // continuations are appended until one carries FIN.
        if (!fin) {
          c->fragments.assign(data, length);
          c->in_fragment = true;
          return 1;
        }
        return s->on_message(conn, *c, data, length);
      case kContinuation:
        // A continuation with no message in progress is ignored rather than treated as a
        // violation.
        if (c == nullptr || !c->in_fragment) return 1;
        c->fragments.append(data, length);
        if (!fin) return 1;
        c->in_fragment = false;
        {
          std::string whole;
          // Swapping leaves fragments empty for the next message before this one is parsed.
          whole.swap(c->fragments);
          return s->on_message(conn, *c, whole.data(), whole.size());
        }
      default:
        // Binary frames and any other opcode are ignored.
        return 1;
    }
  }

  // Builds the whole output, optional ping first, then the text as one frame or as chunk-sized
  // frames, and writes it in one call. For example, 10 bytes with chunk 4 become a text frame of
  // 4, a continuation of 4, and a final continuation of 2 with FIN.
  void send_message(mg_connection* conn, const std::string& text, bool ping = false, size_t chunk = 0) {
    std::string bytes;
    if (ping) append_frame(bytes, kPing, true, "fern", 4);
    if (chunk == 0 || text.size() <= chunk) {
      append_frame(bytes, kText, true, text.data(), text.size());
    } else {
      for (size_t at = 0; at < text.size(); at += chunk) {
        const size_t n = std::min(chunk, text.size() - at);
        append_frame(bytes, at == 0 ? kText : kContinuation, at + n >= text.size(), text.data() + at, n);
      }
    }
    write_raw(conn, bytes);
  }

  // A message that is no WAMP message (not JSON, which includes text that is not UTF-8, or not
  // of the form its code asks for) is a protocol violation: the session is aborted and the
  // connection closed, so a caller never waits for an answer that cannot come.
  int abort_session(mg_connection* conn) {
    // The WAMP ABORT and a close frame with status 1002 go out in one write; returning 0 then has
    // CivetWeb drop the connection.
    std::string bytes;
    const std::string abort = R"([3,{"message":"the message could not be parsed"},"wamp.error.protocol_violation"])";
    append_frame(bytes, kText, true, abort.data(), abort.size());
    const char status[2] = {static_cast<char>(1002 >> 8), static_cast<char>(1002 & 0xFF)};  // protocol error
    append_frame(bytes, kClose, true, status, 2);
    write_raw(conn, bytes);
    return 0;
  }

  int on_message(mg_connection* conn, Connection& c, const char* text, size_t length) {
    // Parsing without exceptions turns malformed text into a discarded value, so no exception
    // escapes on a worker thread.
    nlohmann::json msg = nlohmann::json::parse(text, text + length, nullptr, false);
    if (msg.is_discarded() || !msg.is_array() || msg.empty() || !msg[0].is_number_unsigned()) {
      return abort_session(conn);
    }
    const unsigned code = msg[0].get<unsigned>();
    if (code == 1) {  // HELLO
      std::string realmWanted;
      bool silentHello;
      uint64_t id;
      {
        // hellos is counted and a session id taken even when the HELLO is then left unanswered or
        // refused, so WELCOME ids can skip numbers.
        std::lock_guard<std::mutex> lock(mtx);
        ++hellos;
        realmWanted = realm;
        silentHello = no_welcome;
        id = session++;
      }
      if (silentHello) return 1;
      // A missing, non-string or different realm gets ABORT no_such_realm. The connection stays
      // open and welcomed stays false, so its later CALLs are ignored.
      if (msg.size() < 2 || !msg[1].is_string() || msg[1].get<std::string>() != realmWanted) {
        send_message(conn, R"([3,{},"wamp.error.no_such_realm"])");
        return 1;
      }
      c.welcomed = true;
      send_message(conn, nlohmann::json::array({2, id, {{"roles", {{"dealer", nlohmann::json::object()}}}}}).dump());
      return 1;
    }
    if (code == 6) {  // GOODBYE
      // GOODBYE is answered whether or not the session was welcomed, and the connection is left
      // open.
      send_message(conn, R"([6,{},"wamp.close.goodbye_and_out"])");
      return 1;
    }
    // Any other code, or a CALL before WELCOME, is ignored without an answer.
    if (code != 48 || !c.welcomed) return 1;
    // CALL: [48, request, options, procedure, args?, kwargs?]
    if (msg.size() < 4 || !msg[1].is_number_unsigned() || !msg[3].is_string()) return abort_session(conn);
    const uint64_t request = msg[1].get<uint64_t>();
    WaapiRequest entry;
    entry.uri = msg[3].get<std::string>();
    // Non-object options or kwargs become empty objects. Positional args in element 4 are never
    // read, so procedures see only kwargs.
    entry.options = msg[2].is_object() ? std::move(msg[2]) : nlohmann::json::object();
    entry.args = msg.size() > 5 && msg[5].is_object() ? std::move(msg[5]) : nlohmann::json::object();

    std::string reply;
    bool ping;
    size_t chunk;
    {
      std::lock_guard<std::mutex> lock(mtx);
      ping = ping_before_reply;
      chunk = fragment_size;
      // The call is logged before any fault applies, so dropped, silent and failing calls are all
      // counted. The lock stays held through the procedure, so setters wait until it finishes.
      log.push_back(std::move(entry));
      const WaapiRequest& call = log.back();
      // Returning 0 closes the connection with no reply.
      if (dropping.count(call.uri) != 0) return 0;
      if (silent.count(call.uri) != 0) return 1;
      auto error = [&](const std::string& uri, const std::string& message) {
        // Builds an ERROR: code 8, the CALL code 48, the request id, empty details, the error URI,
        // empty args, and the text under kwargs.message.
        return nlohmann::json::array({8, 48, request, nlohmann::json::object(), uri, nlohmann::json::array(),
                                      {{"message", message}}})
            .dump();
      };
      auto result = [&](std::optional<nlohmann::json> kwargs) {
        // Builds a RESULT: code 50, the request id and empty details, followed by empty args and
        // the kwargs only when a value was returned.
        nlohmann::json message = nlohmann::json::array({50, request, nlohmann::json::object()});
        if (kwargs) {
          message.push_back(nlohmann::json::array());
          message.push_back(std::move(*kwargs));  // moved, not copied: answers can be large
        }
        return message.dump();
      };
      auto failing_it = failing.find(call.uri);
      auto canned_it = canned.find(call.uri);
      auto canned_text_it = canned_text.find(call.uri);
      auto proc = procedures.find(call.uri);
      const std::string* waql = nullptr;
      if (call.uri == "ak.wwise.core.object.get") {
        auto text = call.args.find("waql");
        // The pointer refers into the logged entry; nothing is appended to the log while the lock
        // is held, so the pointer stays valid.
        if (text != call.args.end() && text->is_string()) waql = text->get_ptr<const std::string*>();
      }
      auto failing_query_it = waql != nullptr ? failing_queries.find(*waql) : failing_queries.end();
      auto canned_query_it = waql != nullptr ? canned_queries.find(*waql) : canned_queries.end();
      // Precedence is: failing URI, failing query, canned query, canned text, canned kwargs, then
      // the procedure. A URI with none of these gets ak.wwise.invalid_procedure.
      if (failing_it != failing.end()) {
        reply = error(failing_it->second, "injected failure");
      } else if (failing_query_it != failing_queries.end()) {
        reply = error(failing_query_it->second, "injected failure");
      } else if (canned_query_it != canned_queries.end()) {
        reply = result(canned_query_it->second);
      } else if (canned_text_it != canned_text.end()) {
        // The canned text follows an empty args array unchecked, so whatever the test stored
        // reaches the client byte for byte.
        reply = "[50," + std::to_string(request) + ",{},[]," + canned_text_it->second + "]";
      } else if (canned_it != canned.end()) {
        reply = result(canned_it->second);
      } else if (proc == procedures.end()) {
        reply = error("ak.wwise.invalid_procedure", "no such procedure");
      } else {
        try {
          WaapiContext context{project, year, info_reply, selection};
          reply = result(proc->second(context, call.args, call.options));
        } catch (const WaapiFailure& f) {
          // WaapiFailure keeps its own error URI, a WAQL error becomes invalid_query, and any
          // other std::exception becomes invalid_arguments with its what() text.
          reply = error(f.error, f.message);
        } catch (const WaqlError& e) {
          reply = error("ak.wwise.invalid_query", e.what());
        } catch (const std::exception& e) {
          reply = error("ak.wwise.invalid_arguments", e.what());
        }
      }
    }
    // Sent after the lock is released, using the ping and chunk settings read when the call
    // arrived.
    send_message(conn, reply, ping, chunk);
    return 1;
  }
};

FakeWaapiServer::FakeWaapiServer() : state_(std::make_unique<State>()) {
  state_->owner = this;
  // reset() loads the default project and registers the core procedures on this server.
  reset();
}

FakeWaapiServer::~FakeWaapiServer() { stop(); }

bool FakeWaapiServer::start() {
  // A second start() while already running reports success without restarting.
  if (state_->ctx != nullptr) return true;
  static std::once_flag once;
  // CivetWeb's library initialisation runs once per process, however many servers start.
  std::call_once(once, [] { mg_init_library(0); });
  mg_callbacks callbacks{};
  // The log callback returns 1, which suppresses CivetWeb's own logging.
  callbacks.log_message = [](const mg_connection*, const char*) { return 1; };
  // Port 0 on the loopback address lets the system choose a free port, which is read back below.
  const char* options[] = {"listening_ports", "127.0.0.1:0", "num_threads", "16", "tcp_nodelay", "1", nullptr};
  state_->ctx = mg_start(&callbacks, nullptr, options);
  if (state_->ctx == nullptr) return false;
  // Registered after mg_start, with State as the data passed to all four callbacks.
  mg_set_websocket_handler(state_->ctx, "/waapi", &State::on_connect, &State::on_ready, &State::on_data,
                           &State::on_close, state_.get());
  mg_server_port ports[1] = {};
  // Without a usable port, the server is stopped again and start() reports failure.
  if (mg_get_server_ports(state_->ctx, 1, ports) < 1 || ports[0].port <= 0) {
    stop();
    return false;
  }
  port_ = ports[0].port;
  return true;
}

void FakeWaapiServer::stop() {
  if (state_->ctx == nullptr) return;
  mg_stop(state_->ctx);
  // Clearing ctx and port_ lets a later start() create a fresh context.
  state_->ctx = nullptr;
  port_ = 0;
}

void FakeWaapiServer::reset() {
  // Every injectable setting returns to its default under the lock. Open connections, the
  // requested subprotocol and the session counter are kept.
  std::lock_guard<std::mutex> lock(state_->mtx);
  State& s = *state_;
  s.project.load(default_project());
  s.year = 2023;
  s.info_reply.reset();
  s.selection.clear();
  s.realm = "realm1";
  s.no_welcome = false;
  s.failing.clear();
  s.dropping.clear();
  s.silent.clear();
  s.canned.clear();
  s.canned_text.clear();
  s.failing_queries.clear();
  s.canned_queries.clear();
  s.ping_before_reply = false;
  s.fragment_size = 0;
  s.log.clear();
  s.pongs = 0;
  s.hellos = 0;
  s.closes = 0;
  s.procedures.clear();
  // Procedures are rebuilt from scratch, so any a test added through add_procedure are gone after
  // reset().
  install_core_procedures(*this);
}

void FakeWaapiServer::load_project(const nlohmann::json& fixture) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // Only the project changes; the selection, log and overrides stay as they are.
  state_->project.load(fixture);
}

void FakeWaapiServer::with_project(const std::function<void(FakeProject&)>& f) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // f runs under the server's non-recursive mutex, so calling another server method from inside f
  // would deadlock.
  f(state_->project);
}

std::optional<nlohmann::json> FakeWaapiServer::read(const std::string& idOrPath, const std::string& accessor) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  const FakeObject* o = state_->project.find(idOrPath);
  if (o == nullptr) return std::nullopt;
  // Reads with the current version year, as the procedures do; an unresolved id or path gives
  // nullopt.
  return state_->project.accessor(*o, accessor, state_->year);
}

void FakeWaapiServer::set_version_year(int year) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->year = year;
}
int FakeWaapiServer::version_year() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return state_->year;
}
void FakeWaapiServer::set_info_reply(nlohmann::json reply) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->info_reply = std::move(reply);
}
void FakeWaapiServer::set_selection(std::vector<std::string> ids) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->selection = std::move(ids);
}
void FakeWaapiServer::set_realm(std::string realm) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->realm = std::move(realm);
}
void FakeWaapiServer::set_no_welcome(bool on) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->no_welcome = on;
}
void FakeWaapiServer::fail_uri(const std::string& uri, std::string error) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // A later call for the same URI replaces the stored error URI.
  state_->failing[uri] = std::move(error);
}
void FakeWaapiServer::drop_connection_on(const std::string& uri) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->dropping.insert(uri);
}
void FakeWaapiServer::never_answer(const std::string& uri) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->silent.insert(uri);
}
void FakeWaapiServer::answer_with(const std::string& uri, std::optional<nlohmann::json> kwargs) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // Storing nullopt still records an override: the call gets a RESULT with no arguments.
  state_->canned[uri] = std::move(kwargs);
}
void FakeWaapiServer::fail_query(const std::string& waql, std::string error) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->failing_queries[waql] = std::move(error);
}
void FakeWaapiServer::answer_query(const std::string& waql, nlohmann::json kwargs) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->canned_queries[waql] = std::move(kwargs);
}
void FakeWaapiServer::answer_with_text(const std::string& uri, std::string kwargsText) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->canned_text[uri] = std::move(kwargsText);
}
void FakeWaapiServer::push_message(const std::string& text) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // Sent to every registered connection, welcomed or not, while the lock is held.
  for (mg_connection* conn : state_->connections) state_->send_message(conn, text);
}
void FakeWaapiServer::set_ping_before_reply(bool on) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->ping_before_reply = on;
}
void FakeWaapiServer::set_fragment_size(size_t bytes) {
  std::lock_guard<std::mutex> lock(state_->mtx);
  state_->fragment_size = bytes;
}
int FakeWaapiServer::closes_received() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return state_->closes;
}
void FakeWaapiServer::close_connections() {
  std::lock_guard<std::mutex> lock(state_->mtx);
  std::string close;
  // Close status 1001 in network byte order. Connections stay in the set until CivetWeb reports
  // them closed through on_close.
  const char status[2] = {static_cast<char>(1001 >> 8), static_cast<char>(1001 & 0xFF)};
  append_frame(close, kClose, true, status, 2);
  for (mg_connection* conn : state_->connections) write_raw(conn, close);
}

std::vector<WaapiRequest> FakeWaapiServer::requests() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // Returns a copy, so the caller can inspect it while calls keep arriving.
  return state_->log;
}
std::vector<WaapiRequest> FakeWaapiServer::requests_for(const std::string& uri) const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  std::vector<WaapiRequest> out;
  for (const auto& r : state_->log) {
    if (r.uri == uri) out.push_back(r);
  }
  return out;
}
size_t FakeWaapiServer::request_count() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return state_->log.size();
}
void FakeWaapiServer::clear_log() {
  std::lock_guard<std::mutex> lock(state_->mtx);
  // Only the log is cleared; counters and overrides remain.
  state_->log.clear();
}
int FakeWaapiServer::open_connections() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return static_cast<int>(state_->connections.size());
}
int FakeWaapiServer::pongs_received() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return state_->pongs;
}
std::string FakeWaapiServer::subprotocol_requested() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return state_->subprotocol;
}
int FakeWaapiServer::hellos_received() const {
  std::lock_guard<std::mutex> lock(state_->mtx);
  return state_->hellos;
}

void FakeWaapiServer::add_procedure(const std::string& uri, Procedure procedure) {
  // Called from reset() (locked) and by tests (unlocked): procedures are only replaced
  // between calls, never while one runs.
  state_->procedures[uri] = std::move(procedure);
}

FakeWaapiServer& shared_fake_waapi() {
  // Started once and kept for the life of the process: stopping CivetWeb costs seconds, and
  // a client still connected at exit closes against a live server.
  static FakeWaapiServer* server = [] {
    auto* s = new FakeWaapiServer();
    // A failed start aborts the process rather than returning a server without a port.
    if (!s->start()) {
      std::fprintf(stderr, "fake WAAPI server: CivetWeb did not start\n");
      std::abort();
    }
    return s;
  }();
  return *server;
}

}  // namespace fern_test
